#pragma once
// The developer UI sandbox's one behaviour: a counter kept in the preference store, raised by
// one button and cleared by another, shown in a label; a cover that hides the raise button while
// the lock preference is set; the back key quits, leaving the last count in the save store.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace app {

class UiSandboxPanel : public engine::Component {
 public:
  static constexpr const char* kCounterKey = "UiSandbox_Counter";      // preference, int
  static constexpr const char* kLockKey = "UiSandbox_Locked";          // preference, int: 1 covers
  static constexpr const char* kLastCountKey = "UiSandbox_LastCount";  // save store, int

  engine::Ref<engine::Text> counterText;
  engine::Ref<engine::Button> addButton;
  engine::Ref<engine::Button> resetButton;
  engine::Ref<engine::GameObject> cover;

  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;

 private:
  void Show(int count);
};

}  // namespace app
