/*
 * Measures a polyline in world space and answers position and direction at a distance along it.
 * Queries call Refresh first, which rebuilds the world points and running lengths only when the
 * points or the object's matrix have changed. SegmentAt then turns a distance into a segment and a
 * fraction for PositionAt and TangentAt.
 */
#include "engine/physics/follow_path.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

void FollowPath::SetPoints(std::vector<Vector3> localPoints) {
  points_ = std::move(localPoints);
  stale_ = true;
}

void FollowPath::Refresh() const {
  const glm::mat4 matrix = transform()->localToWorldMatrix();
  if (!stale_ && matrix == cachedMatrix_) return;
  stale_ = false;
  cachedMatrix_ = matrix;
  world_.resize(points_.size());
  running_.resize(points_.size());
  for (size_t i = 0; i < points_.size(); ++i) {
    world_[i] = Vector3(matrix * glm::vec4(points_[i], 1.f));
    // Lengths are summed between world points, so scaling the object changes them.
    running_[i] = i == 0 ? 0.f : running_[i - 1] + glm::distance(world_[i - 1], world_[i]);
  }
}

float FollowPath::length() const {
  Refresh();
  return running_.size() < 2 ? 0.f : running_.back();
}

// Needs at least two points, which both callers check. With running lengths {0, 2, 5}, distance 3
// lands in segment 1 with t = 1/3.
int FollowPath::SegmentAt(float distance, float& t) const {
  Refresh();
  const float d = Clamp(distance, 0.f, running_.back());
  // The first point at or beyond d ends the segment.
  auto it = std::lower_bound(running_.begin() + 1, running_.end(), d);
  int segment = static_cast<int>(it - running_.begin()) - 1;
  segment = std::min(segment, static_cast<int>(running_.size()) - 2);
  // Skip zero-length segments so that there is a direction to report.
  while (segment > 0 && running_[segment + 1] == running_[segment]) --segment;
  const float span = running_[segment + 1] - running_[segment];
  t = span > 0.f ? (d - running_[segment]) / span : 0.f;
  return segment;
}

Vector3 FollowPath::PositionAt(float distance) const {
  Refresh();
  if (world_.empty()) return transform()->position();
  if (world_.size() == 1) return world_[0];
  float t;
  const int s = SegmentAt(distance, t);
  return world_[s] + (world_[s + 1] - world_[s]) * t;
}

Vector3 FollowPath::TangentAt(float distance) const {
  Refresh();
  if (world_.size() < 2) return transform()->forward();
  float t;
  const int s = SegmentAt(distance, t);
  const Vector3 direction = Normalized(world_[s + 1] - world_[s]);
  return direction == Vector3(0.f) ? transform()->forward() : direction;
}

}  // namespace engine
