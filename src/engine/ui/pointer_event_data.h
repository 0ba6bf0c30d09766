#pragma once
// What the event system tells a pointer handler about the pointer it is handling.

#include "engine/core/object.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

struct PointerEventData {
  // -1 for the mouse, else the touch's fingerId.
  int pointerId = -1;
  // Screen pixels, origin bottom-left.
  Vector2 position{0.f};
  Vector2 delta{0.f};  // since the previous frame
  Vector2 pressPosition{0.f};
  // The topmost element under the pointer now, and the element that took the press.
  Ref<GameObject> pointerCurrentRaycast;
  Ref<GameObject> pointerPress;
  bool dragging = false;
};

}  // namespace engine
