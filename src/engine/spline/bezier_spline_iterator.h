#pragma once
// A position on a BezierSpline that moves by distance along the curve: segment index, local and
// world position and tangent. Cheap to copy; keeps the spline's shape alive on its own.

#include <functional>
#include <glm/mat4x4.hpp>
#include <memory>

#include "engine/spline/bezier_spline_geometry.h"

namespace engine {

// Supplies the spline's local-to-world matrix when a world position is asked for (bound to the
// owning object's transform).
using LocalToWorldFn = std::function<glm::mat4()>;

class BezierSplineIterator {
 public:
  // Detached: on no spline, at its end, everything zero.
  BezierSplineIterator() = default;
  BezierSplineIterator(std::shared_ptr<const BezierSplineGeometry> geometry, int segment,
                       double distanceInSegment, LocalToWorldFn localToWorld = {});

  bool valid() const { return geometry_ != nullptr && geometry_->segmentCount() > 0; }
  int segmentIndex() const { return segment_; }
  // Curve parameter inside the current segment, in [0, 1].
  float t() const { return t_; }
  float distanceInSegment() const { return static_cast<float>(distance_); }
  // Distance from the spline's start (within one lap on a looping spline).
  float distanceFromStart() const;
  // On an open spline: moved onto its end (or back onto its start when moving backwards).
  bool atEnd() const { return atEnd_; }
  // Net number of times a looping spline was run past its end into segment 0 (backwards runs
  // count down).
  int wrapCount() const { return wraps_; }

  // Moves along the curve by arc length, across segment ends; a looping spline continues at
  // segment 0 after its last segment, an open one stops at its end. Negative distances move
  // backwards. Returns the distance actually moved (less than asked only at an open end).
  // Cost grows with the number of table steps crossed, so frame-sized steps are O(1).
  float AdvanceBy(float distance);

  Vector3 LocalPosition() const;
  // Unit direction of travel.
  Vector3 LocalTangent() const;

  // World space through the bound local-to-world matrix (identity when nothing is bound).
  void BindLocalToWorld(LocalToWorldFn localToWorld) { localToWorld_ = std::move(localToWorld); }
  Vector3 WorldPosition() const;
  Vector3 WorldTangent() const;
  // World space through an explicit matrix.
  Vector3 WorldPosition(const glm::mat4& localToWorld) const;
  Vector3 WorldTangent(const glm::mat4& localToWorld) const;

 private:
  glm::mat4 CurrentLocalToWorld() const;
  void UpdateParameter();

  std::shared_ptr<const BezierSplineGeometry> geometry_;
  LocalToWorldFn localToWorld_;
  int segment_ = 0;
  // Table step holding distance_: walking on from here keeps small moves O(1).
  int step_ = 0;
  double distance_ = 0.0;
  float t_ = 0.f;
  int wraps_ = 0;
  bool atEnd_ = true;
};

}  // namespace engine
