#include "minigames/common/is_onclick_ui.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "minigames/common/input_gate.h"

void ISOnclickUI::Awake() {
  IsOverUI = false;
  // Every mini-game scene has one: the gate follows the touches from the scene's first frame.
  minigames::InputGate::Get();
}

void ISOnclickUI::Update() {
  // Without touches the primary button's pointer stands for the first touch.
  bool began = engine::Input::GetMouseButtonDown(0);
  int pointerId = engine::EventSystem::kMousePointerId;
  if (engine::Input::touchCount() > 0) {
    const engine::Touch first = engine::Input::GetTouch(0);
    began = began || first.phase == engine::TouchPhase::Began;
    pointerId = first.fingerId;
  }
  if (!began) return;
  // No event system means no canvas in the scene: nothing can be under the pointer.
  const engine::EventSystem* events = engine::Engine::Get().FindSystem<engine::EventSystem>();
  IsOverUI = events && events->IsPointerOverGameObject(pointerId);
}
