#pragma once
// A path for a PathFollower: a polyline through points in its object's local space, measured by
// length along it in world units. A curve (a Bezier spline, say) is followed by sampling it into
// points.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class FollowPath : public Component {
 public:
  void SetPoints(std::vector<Vector3> localPoints);
  const std::vector<Vector3>& points() const { return points_; }

  // Length in world units; 0 with fewer than two points.
  float length() const;
  // World position and unit direction of travel at a distance from the start, clamped to the
  // path. With no points the position is the object's own and the direction its forward.
  Vector3 PositionAt(float distance) const;
  Vector3 TangentAt(float distance) const;

 private:
  // World points and running lengths, redone when the object has moved.
  void Refresh() const;
  // The segment holding a distance, and how far along it (0 … 1).
  int SegmentAt(float distance, float& t) const;

  std::vector<Vector3> points_;
  mutable std::vector<Vector3> world_;
  mutable std::vector<float> running_;  // distance from the start to each point
  mutable glm::mat4 cachedMatrix_{0.f};
  mutable bool stale_ = true;
};

}  // namespace engine
