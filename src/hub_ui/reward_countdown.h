#pragma once
// The look of a paced free offer's button: while the offer rests (RewardPacer) the button does
// not take taps and shows the time until it is free again; once free it shows its own label.

#include <functional>

#include "economy/reward_pacer.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Rovanta {

class RewardCountdown : public engine::Component {
 public:
  RewardOffer offer = RewardOffer::Pack1;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> txtWait;            // the countdown, shown while resting
  engine::Ref<engine::GameObject> readyOnly;    // shown only while free (a video icon), if any
  // While true the owner shows a look of its own (a boost that runs) and this one waits.
  std::function<bool()> busy;

  // Puts the paced look of `offer` on a button: `holder` carries the look (it must stay active
  // while the button can be seen), `button` the button and its child "TxtWait" (the countdown),
  // `readyOnly` what shows only while the offer is free. None without a holder or button.
  static RewardCountdown* Add(engine::GameObject* holder, engine::GameObject* button,
                              RewardOffer offer, engine::GameObject* readyOnly = nullptr);

  // "Free in 4:05" for 245 s.
  static std::string WaitText(int seconds);

  void Update() override;
  // Brings the look in line with the pacer now.
  void Refresh();
  // The owner's busy look: the button takes no taps and the wait text shows `text`.
  void ShowBusy(const std::string& text);
};

}  // namespace Rovanta
