// Building splines and handing out iterators. The geometry is immutable and shared, so copying
// a spline or keeping an iterator past its spline is safe and cheap.

#include "engine/spline/bezier_spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {

// End points further apart than this share of the path's size count as a gap.
constexpr float kJoinTolerance = 1e-4f;

// Only logs; the segments are never altered. The size is the longest straight start-to-end
// distance of one segment, raised to at least 1, so the tolerance never drops below 0.0001: a path
// whose longest chord is 50 accepts gaps up to 0.005.
void ReportGaps(const std::vector<BezierSegment>& segments, bool looping) {
  if (segments.empty()) return;
  float size = 0.f;
  for (const BezierSegment& s : segments) size = std::max(size, Distance(s.p0, s.p1));
  const float tolerance = kJoinTolerance * std::max(size, 1.f);
  for (size_t i = 1; i < segments.size(); ++i) {
    const float gap = Distance(segments[i - 1].p1, segments[i].p0);
    if (gap > tolerance) {
      LogWarning("BezierSpline: segment {} starts {} away from the end of segment {}", i, gap,
                 i - 1);
    }
  }
  // The loop above compares neighbours only, so the joint from the last segment back to the first
  // needs its own check.
  if (looping) {
    const float gap = Distance(segments.back().p1, segments.front().p0);
    if (gap > tolerance) {
      LogWarning("BezierSpline: looping spline ends {} away from its start", gap);
    }
  }
}

}  // namespace

// An empty geometry rather than a null pointer, so the accessors can dereference geometry_ on a
// default-built spline without a check.
BezierSpline::BezierSpline()
    : geometry_(std::make_shared<const BezierSplineGeometry>(std::vector<BezierSegment>{}, false)) {
}

BezierSpline::BezierSpline(std::vector<BezierSegment> segments, bool looping) {
  // Must run before the segments are moved into the geometry.
  ReportGaps(segments, looping);
  geometry_ = std::make_shared<const BezierSplineGeometry>(std::move(segments), looping);
}

BezierSpline BezierSpline::FromPoints(const std::vector<Vector3>& points, bool looping) {
  std::vector<BezierSegment> segments;
  if (points.size() < 4 || (points.size() - 1) % 3 != 0) {
    LogError("BezierSpline: {} points do not make whole segments (3n + 1 needed)", points.size());
  }
  // Steps by three because the end point of one segment is the start of the next: 7 points give
  // segments 0..3 and 3..6. With a bad count the whole segments are still built: 6 points log an
  // error, make one segment and drop the last two points; fewer than 4 give an empty spline.
  for (size_t i = 0; i + 3 < points.size(); i += 3) {
    segments.push_back(BezierSegment{points[i], points[i + 1], points[i + 2], points[i + 3]});
  }
  return BezierSpline(std::move(segments), looping);
}

// Corrects i in place, so callers must use it after the call: index 5 on three segments becomes 2.
// False means there is no segment to clamp to, and the caller returns its own empty result.
bool BezierSpline::CheckedSegment(int& i, const char* what) const {
  const int count = segmentCount();
  if (count == 0) return false;
  if (i < 0 || i >= count) {
    LogWarning("BezierSpline::{}: segment {} out of range 0..{}", what, i, count - 1);
    i = std::clamp(i, 0, count - 1);
  }
  return true;
}

float BezierSpline::SegmentLength(int i) const {
  if (!CheckedSegment(i, "SegmentLength")) return 0.f;
  return static_cast<float>(geometry_->segmentLength(i));
}

float BezierSpline::SegmentStartDistance(int i) const {
  if (!CheckedSegment(i, "SegmentStartDistance")) return 0.f;
  return static_cast<float>(geometry_->segmentStart(i));
}

BezierSample BezierSpline::Evaluate(int i, float t) const {
  if (!CheckedSegment(i, "Evaluate")) return {};
  t = Clamp01(t);
  const BezierSegment& s = geometry_->segment(i);
  return BezierSample{s.Point(t), s.Derivative(t)};
}

BezierSpline::Iterator BezierSpline::Begin() const {
  return Iterator(geometry_, 0, 0.0, localToWorld_);
}

BezierSpline::Iterator BezierSpline::IteratorAt(int i, float distanceInSegment) const {
  if (!CheckedSegment(i, "IteratorAt")) return Iterator(geometry_, 0, 0.0, localToWorld_);
  return Iterator(geometry_, i, distanceInSegment, localToWorld_);
}

BezierSpline::Iterator BezierSpline::IteratorAtDistance(float distance) const {
  double d = distance;
  const double total = geometry_->length();
  // Skipped for zero length, where fmod would give NaN.
  if (looping() && total > 0.0) {
    d = std::fmod(d, total);
    // fmod keeps the sign of its first argument: on a lap of 10, -3 stays -3 and becomes 7 here.
    if (d < 0.0) d += total;
  }
  double inSegment = 0.0;
  const int i = geometry_->SegmentAtDistance(d, inSegment);
  return Iterator(geometry_, i, inSegment, localToWorld_);
}

}  // namespace engine
