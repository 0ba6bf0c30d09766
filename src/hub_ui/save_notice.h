#pragma once
// Tells the player what the save is going through, plainly and once each: at every new outage
// (a full disk, a read-only store) that progress cannot be saved right now and what is lost if
// the game closes first; at start, any damage that reset or cut back the progress, naming the
// file kept aside; and when gold reaches its limit. A small notice at the top of the HUD, one
// message at a time for a few seconds each. The game keeps playing on what it holds in memory
// and saves it when the store takes it again (a store that exists but could not be read is
// never written over).

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/store/stores.h"

namespace engine {
class GameObject;
}

namespace Rovanta {

class SaveNotice : public engine::Component {
 public:
  static constexpr float kShowSeconds = 5;
  static constexpr const char* kText = "Progress cannot be saved right now";
  static constexpr const char* kTips = "Free some storage space: what you do now";
  static constexpr const char* kTipsMore = "is lost if the game closes before it can save";
  static constexpr const char* kGoldLimitText = "Your gold has reached its limit";
  static constexpr const char* kGoldLimitTips = "More gold cannot be added";

  struct Message {
    std::string title, line, more;
  };
  // The words for what a store's Open found (the file kept aside named by its file name).
  static Message DamageMessage(engine::StoreKind kind, const engine::StoreDatabase::Damage& d);

  void Update() override;
  engine::GameObject* notice() const { return notice_.get(); }

 private:
  void Build();
  void Show(const Message& m);

  engine::Ref<engine::GameObject> notice_;
  std::deque<Message> waiting_;
  float shown_ = 0;
};

}  // namespace Rovanta
