#pragma once
// Clips the element's children to its rectangle: the renderer draws nothing of them outside it,
// and pointer hits outside it miss them (a scroll list's rows scrolled out of view take no taps).

#include "engine/core/component.h"
#include "engine/ui/raycast_filter.h"

namespace engine {

class RectMask2D : public Component, public RaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2 screenPoint) override;
};

}  // namespace engine
