#pragma once
// Base of the UI controls the player operates (Button, Slider): the interactable switch, the
// pressed state, and the tint the renderer applies to the control's graphic to show them.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, and its object active and the component enabled.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  // Held down by a pointer that pressed it.
  bool isPressed() const { return pressed_; }

  // The graphic that shows the control's state; the Graphic on the same object when not set.
  Graphic* targetGraphic() const;
  void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
  // Multiplies the target graphic's colour: white normally, darker while pressed, darker and
  // half transparent when not interactable.
  Vector4 tint() const;

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnDisable() override;

 private:
  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
