#pragma once
// Interfaces a component implements to hear the event system's pointer events. The event system
// sends an event to the element under the pointer or to its nearest parent that handles it.
//
// Down: the press began on the element. Up: the press that began on it ended, wherever the
// pointer is. Click: the press began and ended on it. Drags: the pointer moved with the press
// held (beyond a small threshold unless the handler asks for none); a drag that starts steals
// the press from a different element, which then gets its Up and no Click.

#include "engine/ui/pointer_event_data.h"

namespace engine {

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
  // False starts the drag at the first frame of the press (sliders follow the finger at once).
  virtual bool UsesDragThreshold() const { return true; }
};

class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace engine
