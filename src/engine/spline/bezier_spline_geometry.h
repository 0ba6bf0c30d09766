#pragma once
// The immutable shape of a spline with its arc-length tables. Shared between a spline and its
// iterators, so an iterator stays valid when the spline is rebuilt or goes away.

#include <vector>

#include "engine/spline/bezier_segment.h"

namespace engine {

class BezierSplineGeometry {
 public:
  // Tables are refined until reading a distance back through them is off by less than this
  // share of the segment's length (checked at the middle of every table step).
  static constexpr double kTableTolerance = 1e-5;
  static constexpr int kMinTableSteps = 16;
  static constexpr int kMaxTableSteps = 4096;

  BezierSplineGeometry(std::vector<BezierSegment> segments, bool looping);

  bool looping() const { return looping_; }
  int segmentCount() const { return static_cast<int>(segments_.size()); }
  const BezierSegment& segment(int i) const { return segments_[static_cast<size_t>(i)]; }
  const std::vector<BezierSegment>& segments() const { return segments_; }
  double length() const { return totalLength_; }
  double segmentLength(int i) const { return tables_[static_cast<size_t>(i)].back(); }
  // Distance from the spline's start to the start of segment i.
  double segmentStart(int i) const { return segmentStart_[static_cast<size_t>(i)]; }
  // Number of equal t steps in segment i's table.
  int tableSteps(int i) const {
    return static_cast<int>(tables_[static_cast<size_t>(i)].size()) - 1;
  }
  // Arc length from t = 0 to t = k / steps, for k = 0..steps.
  const std::vector<double>& table(int i) const { return tables_[static_cast<size_t>(i)]; }

  // Curve parameter at `distance` along segment i. `step` is a table index near the answer;
  // it is walked from there (forwards or backwards) and left at the step holding distance.
  float ParameterAt(int i, double distance, int& step) const;
  // Segment holding a distance from the spline's start (clamped to the spline), and the
  // distance inside it.
  int SegmentAtDistance(double distance, double& inSegment) const;
  // Unit direction of travel at (segment, t); falls back to the nearby chord where the curve's
  // speed vanishes (a control point on its end point), and to +Z for a collapsed segment.
  Vector3 Tangent(int i, float t) const;

  // Arc length of a segment between two parameters, by Gauss-Legendre quadrature.
  static double ArcLength(const BezierSegment& s, double t0, double t1);

 private:
  std::vector<BezierSegment> segments_;
  std::vector<std::vector<double>> tables_;
  std::vector<double> segmentStart_;
  // Each segment's size, the scale Tangent measures a vanishing speed against.
  std::vector<float> extents_;
  double totalLength_ = 0.0;
  bool looping_ = false;
};

}  // namespace engine
