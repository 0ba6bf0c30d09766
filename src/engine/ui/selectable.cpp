/*
 * Keeps a control's pressed flag in step with the pointer and derives its tint from that flag and
 * the interactable state.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

void Selectable::SetInteractable(bool on) {
  interactable_ = on;
  // Otherwise a control switched off while held would still count as pressed when switched on
  // again.
  if (!on) pressed_ = false;
}

Graphic* Selectable::targetGraphic() const {
  if (Graphic* g = targetGraphic_) return g;
  return GetComponent<Graphic>();
}

Vector4 Selectable::tint() const {
  constexpr float kDim = 200.f / 255.f;
  // Tested before the pressed state, so a disabled object never shows as pressed.
  if (!IsInteractable()) return Vector4(kDim, kDim, kDim, 0.5f);
  if (pressed_) return Vector4(kDim, kDim, kDim, 1.f);
  return Vector4(1.f);
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  EventSystem::current()->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

}  // namespace engine
