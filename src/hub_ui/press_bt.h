/*
 * Takes the engine's pointer-down and pointer-up events and keeps the latest as a flag, which
 * other code can poll between events.
 */
#pragma once
// Remembers whether its button is held down.

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

class PressBt : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IPointerUpHandler {
 public:
  bool isPressing = false;

  void OnPress(bool isDown);

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};
