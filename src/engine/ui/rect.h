#pragma once
// An axis-aligned rectangle by its minimum corner and size, as RectTransform::rect reports it.

#include "engine/math/math.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return Vector2(x, y); }
  Vector2 max() const { return Vector2(x + width, y + height); }
  Vector2 size() const { return Vector2(width, height); }
  Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }
  // Minimum edges inside, maximum edges outside, so neighbouring rects never both contain a
  // point. A rect of negative size contains nothing.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
