#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return;
  Ref<GameObject> self = gameObject();
  onClick.Invoke();
  // After the listeners, so a click that turns the sound off is not heard, and one that turns
  // it on is.
  EventSystem* events = EventSystem::current();
  if (!self || !events || !events->onButtonClick) return;
  const auto hook = events->onButtonClick;  // a listener may have loaded a scene that resets it
  hook(*self);
}

}  // namespace engine
