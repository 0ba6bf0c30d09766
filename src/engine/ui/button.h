#pragma once
// A push button: a press that begins and ends on it is a click, which calls the onClick
// listeners while the button is interactable.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace engine
