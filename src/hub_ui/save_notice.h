#pragma once
// Tells the player, once, that progress cannot be saved right now (a full disk, a read-only
// store): a small notice at the top of the HUD for a few seconds. The game keeps playing on
// what it holds in memory and saves it when the store takes it again (a store that exists but
// could not be read is never written over).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace Rovanta {

class SaveNotice : public engine::Component {
 public:
  static constexpr float kShowSeconds = 5;
  static constexpr const char* kText = "Progress cannot be saved right now";
  static constexpr const char* kTips = "The game keeps it while it runs";

  void Update() override;
  engine::GameObject* notice() const { return notice_.get(); }

 private:
  void Build();

  engine::Ref<engine::GameObject> notice_;
  float shown_ = 0;
};

}  // namespace Rovanta
