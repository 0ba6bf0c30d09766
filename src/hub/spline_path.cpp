#include "hub/spline_path.h"

#include "engine/core/transform.h"

namespace Rovanta {

void SplinePath::SetSpline(engine::BezierSpline spline) {
  spline_ = std::move(spline);
  // Iterators may outlive this object (a car keeps its iterator until it picks its next path):
  // a dead transform reads as the identity rather than as freed memory.
  spline_.SetLocalToWorld([owner = engine::Ref<engine::Transform>(transform())] {
    return owner ? owner->localToWorldMatrix() : glm::mat4(1.f);
  });
}

}  // namespace Rovanta
