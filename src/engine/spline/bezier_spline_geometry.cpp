// Arc-length tables: each segment is cut into equal t steps whose exact lengths come from
// quadrature; distances between table entries are read back linearly. The step count doubles
// until that linear read-back is within tolerance, so tight curves get finer tables.

#include "engine/spline/bezier_spline_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Five-point Gauss-Legendre nodes and weights on [-1, 1].
constexpr double kGaussNodes[5] = {0.0, -0.5384693101056831, 0.5384693101056831,
                                   -0.9061798459386640, 0.9061798459386640};
constexpr double kGaussWeights[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                     0.2369268850561891, 0.2369268850561891};

// Speed |dB/dt| in double precision.
double Speed(const BezierSegment& s, double t) {
  const double u = 1.0 - t;
  const double a = 3.0 * u * u;
  const double b = 6.0 * u * t;
  const double c = 3.0 * t * t;
  double d[3];
  for (int k = 0; k < 3; ++k) {
    d[k] = a * (static_cast<double>(s.c0[k]) - s.p0[k]) +
           b * (static_cast<double>(s.c1[k]) - s.c0[k]) +
           c * (static_cast<double>(s.p1[k]) - s.c1[k]);
  }
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

// Builds the cumulative table for `steps` equal t steps; returns the worst read-back error
// found at step middles.
double BuildTable(const BezierSegment& s, int steps, std::vector<double>& table) {
  table.assign(static_cast<size_t>(steps) + 1, 0.0);
  double worst = 0.0;
  const double h = 1.0 / steps;
  for (int k = 0; k < steps; ++k) {
    const double t0 = k * h;
    const double tMid = t0 + 0.5 * h;
    const double firstHalf = BezierSplineGeometry::ArcLength(s, t0, tMid);
    const double secondHalf = BezierSplineGeometry::ArcLength(s, tMid, t0 + h);
    table[static_cast<size_t>(k) + 1] = table[static_cast<size_t>(k)] + firstHalf + secondHalf;
    // Linear read-back puts the step's middle at half its length.
    worst = std::max(worst, std::fabs(firstHalf - 0.5 * (firstHalf + secondHalf)));
  }
  return worst;
}

}  // namespace

double BezierSplineGeometry::ArcLength(const BezierSegment& s, double t0, double t1) {
  const double half = 0.5 * (t1 - t0);
  const double mid = 0.5 * (t0 + t1);
  double sum = 0.0;
  for (int k = 0; k < 5; ++k) sum += kGaussWeights[k] * Speed(s, mid + half * kGaussNodes[k]);
  return sum * half;
}

BezierSplineGeometry::BezierSplineGeometry(std::vector<BezierSegment> segments, bool looping)
    : segments_(std::move(segments)), looping_(looping) {
  tables_.resize(segments_.size());
  segmentStart_.resize(segments_.size());
  extents_.resize(segments_.size());
  for (size_t i = 0; i < segments_.size(); ++i) {
    const BezierSegment& s = segments_[i];
    // Against the segment's size, so that tiny and huge paths behave alike.
    extents_[i] = std::max({Magnitude(s.c0 - s.p0), Magnitude(s.c1 - s.c0), Magnitude(s.p1 - s.c1)});
    std::vector<double>& table = tables_[i];
    int steps = kMinTableSteps;
    for (;;) {
      const double worst = BuildTable(segments_[i], steps, table);
      if (worst <= kTableTolerance * table.back() || steps >= kMaxTableSteps) break;
      steps *= 2;
    }
    segmentStart_[i] = totalLength_;
    totalLength_ += table.back();
  }
}

float BezierSplineGeometry::ParameterAt(int i, double distance, int& step) const {
  const std::vector<double>& table = tables_[static_cast<size_t>(i)];
  const int steps = static_cast<int>(table.size()) - 1;
  step = std::clamp(step, 0, steps - 1);
  while (step + 1 < steps && table[static_cast<size_t>(step) + 1] < distance) ++step;
  while (step > 0 && table[static_cast<size_t>(step)] > distance) --step;
  const double d0 = table[static_cast<size_t>(step)];
  const double d1 = table[static_cast<size_t>(step) + 1];
  double within = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0;
  within = std::clamp(within, 0.0, 1.0);
  return static_cast<float>((step + within) / steps);
}

int BezierSplineGeometry::SegmentAtDistance(double distance, double& inSegment) const {
  const int count = segmentCount();
  if (count == 0) {
    inSegment = 0.0;
    return 0;
  }
  distance = std::clamp(distance, 0.0, totalLength_);
  // Last segment whose start is at or before the distance.
  auto it = std::upper_bound(segmentStart_.begin(), segmentStart_.end(), distance);
  int i = static_cast<int>(it - segmentStart_.begin()) - 1;
  i = std::clamp(i, 0, count - 1);
  inSegment = std::min(distance - segmentStart_[static_cast<size_t>(i)], segmentLength(i));
  return i;
}

Vector3 BezierSplineGeometry::Tangent(int i, float t) const {
  const BezierSegment& s = segment(i);
  const Vector3 a = s.c0 - s.p0;
  const Vector3 b = s.c1 - s.p0;
  const Vector3 c = s.p1 - s.p0;
  const float extent = extents_[static_cast<size_t>(i)];
  if (extent == 0.f) return Vector3(0.f, 0.f, 1.f);
  const Vector3 d = s.Derivative(t);
  const float len = Magnitude(d);
  if (len > 1e-5f * extent) return d / len;
  // The speed vanishes here: follow the curve a little to either side. Offsets from p0 keep
  // the tiny chord free of cancellation far from the origin.
  auto offset = [&](float u) {
    const float v = 1.f - u;
    return (3.f * v * v * u) * a + (3.f * v * u * u) * b + (u * u * u) * c;
  };
  constexpr float kProbe = 1e-3f;
  const Vector3 chord = offset(std::min(1.f, t + kProbe)) - offset(std::max(0.f, t - kProbe));
  const float chordLen = Magnitude(chord);
  if (chordLen > 1e-9f * extent) return chord / chordLen;
  const Vector3 across = Normalized(c);
  if (across != Vector3(0.f)) return across;
  return Vector3(0.f, 0.f, 1.f);
}

}  // namespace engine
