#pragma once
// The full-screen touch area behind the race's buttons: a press on it (and not on a button)
// holds the finger down for the wheel scaling, its release lets go.

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace WheelScale {

class TouchArea : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};

}  // namespace WheelScale
