#pragma once
// The hub's offline-income panel: shows the gold the cars earned while the app was closed and
// pays it once, as it is or doubled by a rewarded video.

#include <string>

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "services/on_get_reward_handler.h"

namespace Rovanta {

class UIOfflineCtrl : public engine::Component {
 public:
  engine::Ref<engine::Text> txtGold;  // the amount in short form
  std::string offlineGold;            // the amount in full digits

  // Fills the panel with the amount to pay; the HUD then shows the panel.
  void Init(const std::string& gold);
  // The panel's two buttons: take the gold, or watch a video to take it doubled.
  void OnBtnReceiveClick();
  void OnBtnAdDoubleClick();
  // Reward handler of the ads bridge.
  void VideoCallback(const std::string& param);
  // Adds the amount (twice it when isDouble) to the player's gold and hides the panel. An
  // amount is paid once: later calls, until the next Init, pay nothing.
  void ReceiveOfflineGold(bool isDouble);

  // True between Init and the payment.
  bool hasGoldToPay() const { return !paid_; }

 private:
  void DropVideoCallback();

  bool paid_ = true;  // nothing to pay before the first Init
  OnGetRewardHandler::Token videoToken_ = 0;
};

}  // namespace Rovanta
