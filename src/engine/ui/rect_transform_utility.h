#pragma once
// Screen-point tests against UI rectangles. Canvases are screen overlays, so a screen point is
// a ray straight into the screen; a rotated or scaled element is hit where the ray meets its
// plane.

#include "engine/math/math.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
 public:
  // Screen pixels, origin bottom-left. False for a null rect, one seen edge-on or scaled to zero.
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
  // The point in the rect's local units (relative to its pivot) under the screen point.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 Vector2& localPoint);
  // The point of the rect's plane in world units under the screen point.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                 Vector3& worldPoint);
};

}  // namespace engine
