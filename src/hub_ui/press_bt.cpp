/*
 * Both pointer events go through OnPress, which stores the held state.
 */
#include "hub_ui/press_bt.h"

void PressBt::OnPress(bool isDown) { isPressing = isDown; }

void PressBt::OnPointerDown(const engine::PointerEventData&) { OnPress(true); }

void PressBt::OnPointerUp(const engine::PointerEventData&) { OnPress(false); }
