#pragma once
// Base of every drawn UI element (Image, Text): a colour, whether it takes pointer hits, and
// the hit test the event system runs against it.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/color.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Vector4 color() const { return color_; }
  void SetColor(const Vector4& c) { color_ = c; }
  float alpha() const { return color_.w; }
  void SetAlpha(float a) { color_.w = a; }

  // Whether the element blocks and takes pointer hits. A fully transparent graphic still does.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  // The element's RectTransform; nullptr when the object was not made as a UI element.
  RectTransform* rectTransform() const;
  // The outermost canvas above the element (the one that sets its draw order), or nullptr.
  Canvas* canvas() const;

  // Whether a pointer at this screen point hits the element: it takes hits, is active and
  // enabled, the point is inside its rectangle (rotation and scale included), and no enabled
  // RaycastFilter on it or its parents vetoes the point.
  bool Raycast(Vector2 screenPoint) const;

 protected:
  explicit Graphic(bool raycastTarget = true) : raycastTarget_(raycastTarget) {}

 private:
  Vector4 color_ = Color::White();
  bool raycastTarget_;
};

}  // namespace engine
