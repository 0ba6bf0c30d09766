/*
 * Moves the UI selection to this object on each enable.
 */
#include "hub_ui/get_focus_on_enable.h"

#include "engine/ui/event_system.h"

void GetFocusOnEnable::OnEnable() {
  engine::EventSystem::current()->SetSelectedGameObject(gameObject());
}
