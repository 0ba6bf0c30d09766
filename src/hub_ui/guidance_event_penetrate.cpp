#include "hub_ui/guidance_event_penetrate.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace Rovanta {

void GuidanceEventPenetrate::SetTargetImage(engine::Image* image) { targetImage = image; }

bool GuidanceEventPenetrate::IsRaycastLocationValid(engine::Vector2 screenPoint) {
  engine::Image* image = targetImage;
  if (!image) return true;
  // The rectangle counts even while the target is hidden: between steps the hole stays where the
  // last button was, and only that spot lets a click through.
  return !engine::RectTransformUtility::RectangleContainsScreenPoint(image->rectTransform(),
                                                                     screenPoint);
}

}  // namespace Rovanta
