#pragma once
// A path made of cubic Bezier segments in its own local space, open or looping, with lengths
// measured along the curve and iterators that move along it by distance.

#include <memory>
#include <vector>

#include "engine/spline/bezier_spline_iterator.h"

namespace engine {

class BezierSpline {
 public:
  using Iterator = BezierSplineIterator;

  // An empty spline: length 0, iterators are detached.
  BezierSpline();
  // Consecutive segments should share their end points, and on a looping spline the last
  // segment should end where the first starts; gaps are kept as given and logged.
  BezierSpline(std::vector<BezierSegment> segments, bool looping);
  // From a chain of 3n + 1 points: p0, c0, c1, p1, c0, c1, p2, ... (shared end points written
  // once). A looping spline closes with its last point back on the first.
  static BezierSpline FromPoints(const std::vector<Vector3>& points, bool looping);

  bool looping() const { return geometry_->looping(); }
  int segmentCount() const { return geometry_->segmentCount(); }
  const BezierSegment& segment(int i) const { return geometry_->segment(i); }
  const std::vector<BezierSegment>& segments() const { return geometry_->segments(); }

  float length() const { return static_cast<float>(geometry_->length()); }
  float SegmentLength(int i) const;
  // Distance along the spline from its start to the start of segment i.
  float SegmentStartDistance(int i) const;

  // Point and derivative (dB/dt) at curve parameter t in [0, 1] of a segment; a segment index
  // out of range is clamped (and logged), t is clamped.
  BezierSample Evaluate(int segment, float t) const;

  // Iterator at the start of segment 0, bound to this spline's local-to-world provider.
  Iterator Begin() const;
  // Iterator `distance` along a segment (clamped to it).
  Iterator IteratorAt(int segment, float distanceInSegment = 0.f) const;
  // Iterator at a distance from the spline's start; a looping spline wraps it into one lap, an
  // open one clamps it.
  Iterator IteratorAtDistance(float distance) const;

  // Where iterators made from now on get their local-to-world matrix (the owning object's
  // transform). Unbound, world space equals local space.
  void SetLocalToWorld(LocalToWorldFn localToWorld) { localToWorld_ = std::move(localToWorld); }
  const LocalToWorldFn& localToWorld() const { return localToWorld_; }

  // The shape shared with iterators.
  const std::shared_ptr<const BezierSplineGeometry>& geometry() const { return geometry_; }

 private:
  bool CheckedSegment(int& i, const char* what) const;

  std::shared_ptr<const BezierSplineGeometry> geometry_;
  LocalToWorldFn localToWorld_;
};

}  // namespace engine
