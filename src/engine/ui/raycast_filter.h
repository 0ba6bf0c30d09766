#pragma once
// A veto on UI hits. A component on a graphic's object (or on one of its parents) that
// implements this answers whether a hit at a screen point counts; false lets the pointer fall
// through to whatever lies beneath, as a tutorial mask does over its hole.

#include "engine/math/math.h"

namespace engine {

class RaycastFilter {
 public:
  virtual ~RaycastFilter() = default;
  // screenPoint: pixels, origin bottom-left.
  virtual bool IsRaycastLocationValid(Vector2 screenPoint) = 0;
};

}  // namespace engine
