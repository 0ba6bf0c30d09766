/*
 * Vetoes pointer hits outside the element's own rectangle; without a RectTransform every point
 * passes.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint) {
  auto* rt = RectTransform::Of(transform());
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint);
}

}  // namespace engine
