#pragma once
// The tutorial mask's click filter: the mask swallows every click except those inside the target
// image's rectangle, which fall through the hole to the button beneath.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"
#include "engine/ui/raycast_filter.h"

namespace Rovanta {

class GuidanceEventPenetrate : public engine::Component, public engine::RaycastFilter {
 public:
  // The image whose rectangle lets clicks through; none (or a destroyed one) lets nothing through.
  engine::Ref<engine::Image> targetImage;

  void SetTargetImage(engine::Image* image);

  // Whether the mask takes a click at this screen point: true everywhere but inside the target.
  bool IsRaycastLocationValid(engine::Vector2 screenPoint) override;
};

}  // namespace Rovanta
