#pragma once
// The loading scene's progress bar: loads the scene of the driver's rotation position in the
// background and shows a bar that creeps while the load is slow, follows it, and runs to 100
// before the new scene replaces the loading scene.

#include <memory>

#include "engine/core/component.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/slider.h"

namespace Rovanta {

class LoadingPanel : public engine::Component {
 public:
  static constexpr float kStartDelay = 0.1f;
  // While the load is slow the bar creeps one percent per this many seconds, up to kCreepLimit.
  static constexpr float kCreepStep = 0.08f;
  static constexpr int kCreepLimit = 60;

  engine::Ref<engine::Slider> progressBar;  // 0 to 1
  std::shared_ptr<engine::AsyncOperation> async;
  int toProgress = 0;       // target percent
  int displayProgress = 0;  // shown percent
  int tempProgress = 0;

  void Start() override;

 private:
  engine::Sequence LoadNextScene();
  void ShowProgress();
};

}  // namespace Rovanta
