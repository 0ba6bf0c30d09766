// Lengths along the curve, moving by distance across segment ends and laps, tangents, world
// space, and the accuracy of the arc-length tables against independent integration.

#include "engine/spline/bezier_spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

void ExpectVecNear(const Vector3& expected, const Vector3& actual, float eps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

// Arc length of a segment from 0 to t by composite Simpson in double: an independent reference.
double ReferenceLength(const BezierSegment& s, double t, int intervals = 20000) {
  if (t <= 0.0) return 0.0;
  auto speed = [&](double u) {
    const double a = 3 * (1 - u) * (1 - u), b = 6 * (1 - u) * u, c = 3 * u * u;
    double sq = 0;
    for (int k = 0; k < 3; ++k) {
      const double d = a * (double(s.c0[k]) - s.p0[k]) + b * (double(s.c1[k]) - s.c0[k]) +
                       c * (double(s.p1[k]) - s.c1[k]);
      sq += d * d;
    }
    return std::sqrt(sq);
  };
  const double h = t / intervals;
  double sum = speed(0) + speed(t);
  for (int i = 1; i < intervals; ++i) sum += speed(i * h) * (i % 2 ? 4 : 2);
  return sum * h / 3;
}

BezierSegment Straight(const Vector3& a, const Vector3& b) {
  return BezierSegment{a, a + (b - a) / 3.f, a + (b - a) * (2.f / 3.f), b};
}

// A 10 x 10 square of straight sides, corners at (0,0,0), (10,0,0), (10,0,10), (0,0,10).
std::vector<BezierSegment> Square() {
  const Vector3 c[4] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
  std::vector<BezierSegment> s;
  for (int i = 0; i < 4; ++i) s.push_back(Straight(c[i], c[(i + 1) % 4]));
  return s;
}

// Quarter circle of radius r about the origin, from (r,0,0) to (0,0,r).
BezierSegment QuarterCircle(float r) {
  const float k = 0.5522847498f * r;
  return BezierSegment{{r, 0, 0}, {r, 0, k}, {k, 0, r}, {0, 0, r}};
}

// A closed track: four quarter circles of radius 20 joined by straights.
BezierSpline Track() {
  std::vector<BezierSegment> s;
  const float r = 20.f, k = 0.5522847498f * r, L = 30.f;
  s.push_back(Straight({0, 0, 0}, {L, 0, 0}));
  s.push_back({{L, 0, 0}, {L + k, 0, 0}, {L + r, 0, r - k}, {L + r, 0, r}});
  s.push_back(Straight({L + r, 0, r}, {L + r, 0, r + L}));
  s.push_back({{L + r, 0, r + L}, {L + r, 0, r + L + k}, {L + k, 0, 2 * r + L}, {L, 0, 2 * r + L}});
  s.push_back(Straight({L, 0, 2 * r + L}, {0, 0, 2 * r + L}));
  s.push_back({{0, 0, 2 * r + L}, {-k, 0, 2 * r + L}, {-r, 0, r + L + k}, {-r, 0, r + L}});
  s.push_back(Straight({-r, 0, r + L}, {-r, 0, r}));
  s.push_back({{-r, 0, r}, {-r, 0, r - k}, {-k, 0, 0}, {0, 0, 0}});
  return BezierSpline(std::move(s), true);
}

TEST(BezierSplineLength, StraightAndQuarterCircle) {
  // Straight, whatever the spacing of the control points along it.
  const BezierSpline straight({BezierSegment{{0, 0, 0}, {9, 0, 0}, {9.5f, 0, 0}, {10, 0, 0}}},
                              false);
  EXPECT_NEAR(straight.length(), 10.f, 1e-5f);

  // The cubic quarter circle is a hair longer than pi/2 r (it bulges out by 2.7e-4 r).
  const float r = 5.f;
  const BezierSpline arc({QuarterCircle(r)}, false);
  EXPECT_NEAR(arc.length() / r, 1.5707963, 3e-4);
  EXPECT_GT(arc.length(), 1.5707963 * r);
  EXPECT_NEAR(arc.length(), ReferenceLength(QuarterCircle(r), 1.0), 1e-5);

  const BezierSpline square(Square(), true);
  EXPECT_NEAR(square.length(), 40.f, 1e-4f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(square.SegmentLength(i), 10.f, 1e-5f);
    EXPECT_NEAR(square.SegmentStartDistance(i), 10.f * i, 1e-4f);
  }
}

TEST(BezierSplineLength, ReadBackErrorBelowOneInTenThousand) {
  struct Case {
    const char* name;
    BezierSegment s;
  };
  const Case cases[] = {
      {"quarter circle", QuarterCircle(20.f)},
      {"straight, bunched controls", {{0, 0, 0}, {9, 0, 0}, {9.5f, 0, 0}, {10, 0, 0}}},
      {"controls on end points", {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}}},
      {"hairpin", {{0, 0, 0}, {0, 0, 50}, {5, 0, 50}, {5, 0, 0}}},
      {"s-curve in 3d", {{0, 0, 0}, {30, 5, 0}, {-20, -5, 40}, {10, 3, 40}}},
      {"loop", {{0, 0, 0}, {30, 0, 30}, {-30, 0, 30}, {1, 0, 0}}},
  };
  for (const Case& c : cases) {
    const BezierSpline spline({c.s}, false);
    const double length = spline.length();
    EXPECT_NEAR(length, ReferenceLength(c.s, 1.0), 1e-6 * length) << c.name;
    double worst = 0.0;
    for (int k = 0; k <= 500; ++k) {
      const double s = length * k / 500.0;
      const BezierSpline::Iterator it = spline.IteratorAt(0, static_cast<float>(s));
      worst = std::max(worst, std::fabs(ReferenceLength(c.s, it.t(), 2000) - s) / length);
    }
    EXPECT_LT(worst, 1e-4) << c.name;
    std::printf("  arc-length read-back, %-28s worst error %.2e of the length (%d table steps)\n",
                c.name, worst, spline.geometry()->tableSteps(0));
  }
}

TEST(BezierSplineIterator, StraightLineIsWalkedAtUniformSpeed) {
  // Parameter and distance differ a lot here: the walker must follow distance.
  const BezierSpline spline({BezierSegment{{0, 0, 0}, {9, 0, 0}, {9.5f, 0, 0}, {10, 0, 0}}}, false);
  BezierSpline::Iterator it = spline.Begin();
  for (int i = 1; i <= 20; ++i) {
    EXPECT_NEAR(it.AdvanceBy(0.5f), 0.5f, 1e-6f);
    ExpectVecNear(Vector3(0.5f * i, 0, 0), it.LocalPosition(), 1e-3f);
  }
  EXPECT_TRUE(it.atEnd());
}

TEST(BezierSplineIterator, WrapsToSegmentZeroWithRemainder) {
  const BezierSpline square(Square(), true);
  struct Case {
    std::vector<float> steps;
    int segment;
    float inSegment;
    int wraps;
    Vector3 position;
  };
  const Case cases[] = {
      {{45.f}, 0, 5.f, 1, {5, 0, 0}},       {{38.f, 4.f}, 0, 2.f, 1, {2, 0, 0}},
      {{40.f}, 0, 0.f, 1, {0, 0, 0}},       {{10.f}, 1, 0.f, 0, {10, 0, 0}},
      {{85.f}, 0, 5.f, 2, {5, 0, 0}},       {{25.f}, 2, 5.f, 0, {5, 0, 10}},
      {{2.f, -5.f}, 3, 7.f, -1, {0, 0, 3}}, {{-40.f}, 0, 0.f, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    BezierSpline::Iterator it = square.Begin();
    float asked = 0.f, moved = 0.f;
    for (float step : c.steps) {
      asked += step;
      moved += it.AdvanceBy(step);
    }
    EXPECT_NEAR(moved, asked, 1e-4f);
    EXPECT_EQ(it.segmentIndex(), c.segment) << "after " << asked;
    EXPECT_NEAR(it.distanceInSegment(), c.inSegment, 1e-4f) << "after " << asked;
    EXPECT_EQ(it.wrapCount(), c.wraps) << "after " << asked;
    EXPECT_FALSE(it.atEnd());
    ExpectVecNear(c.position, it.LocalPosition(), 1e-4f);
  }
}

TEST(BezierSplineIterator, SegmentIndexFollowsUnitSteps) {
  const BezierSpline square(Square(), true);
  BezierSpline::Iterator it = square.Begin();
  std::string seen;
  for (int i = 0; i < 50; ++i) {
    seen += std::to_string(it.segmentIndex());
    it.AdvanceBy(1.f);
  }
  EXPECT_EQ(seen, "00000000001111111111222222222233333333330000000000");
}

TEST(BezierSplineIterator, OpenSplineStopsAtItsEnds) {
  const BezierSpline open(Square(), false);
  BezierSpline::Iterator it = open.Begin();
  EXPECT_FALSE(it.atEnd());
  EXPECT_NEAR(it.AdvanceBy(25.f), 25.f, 1e-5f);
  EXPECT_NEAR(it.AdvanceBy(100.f), 15.f, 1e-4f);  // only what was left
  EXPECT_TRUE(it.atEnd());
  EXPECT_EQ(it.segmentIndex(), 3);
  EXPECT_EQ(it.wrapCount(), 0);
  ExpectVecNear(Vector3(0, 0, 0), it.LocalPosition(), 1e-5f);
  EXPECT_EQ(it.AdvanceBy(1.f), 0.f);
  EXPECT_TRUE(it.atEnd());

  // Backwards off the end, then stopping at the start.
  EXPECT_NEAR(it.AdvanceBy(-5.f), -5.f, 1e-5f);
  EXPECT_FALSE(it.atEnd());
  ExpectVecNear(Vector3(0, 0, 5), it.LocalPosition(), 1e-4f);
  EXPECT_NEAR(it.AdvanceBy(-100.f), -35.f, 1e-4f);
  EXPECT_TRUE(it.atEnd());
  EXPECT_EQ(it.segmentIndex(), 0);
  ExpectVecNear(Vector3(0, 0, 0), it.LocalPosition(), 1e-5f);

  // Landing exactly on the end counts as reaching it.
  BezierSpline::Iterator exact = open.Begin();
  exact.AdvanceBy(40.f);
  EXPECT_TRUE(exact.atEnd());
}

TEST(BezierSplineIterator, ManySmallStepsEqualOneBigStep) {
  const BezierSpline track = Track();
  for (float total : {37.f, 123.4f, 777.f}) {
    BezierSpline::Iterator small = track.Begin();
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) small.AdvanceBy(total / steps);
    BezierSpline::Iterator big = track.Begin();
    big.AdvanceBy(total);
    EXPECT_EQ(small.segmentIndex(), big.segmentIndex()) << total;
    EXPECT_EQ(small.wrapCount(), big.wrapCount()) << total;
    EXPECT_NEAR(small.distanceFromStart(), big.distanceFromStart(), 2e-3f) << total;
    ExpectVecNear(big.LocalPosition(), small.LocalPosition(), 2e-3f);
    // And both agree with a fresh iterator placed at that distance.
    const BezierSpline::Iterator placed = track.IteratorAtDistance(total);
    EXPECT_EQ(placed.segmentIndex(), big.segmentIndex());
    ExpectVecNear(placed.LocalPosition(), big.LocalPosition(), 1e-3f);
  }
}

TEST(BezierSplineIterator, TangentPointsAlongTravel) {
  const BezierSpline square(Square(), true);
  BezierSpline::Iterator it = square.Begin();
  const Vector3 sides[4] = {{1, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, 0, -1}};
  for (int i = 0; i < 40; ++i) {
    ExpectVecNear(sides[it.segmentIndex()], it.LocalTangent(), 1e-5f);
    it.AdvanceBy(1.f);
  }

  // On a circle the tangent is unit, square to the radius, and turns the way the arc goes.
  const BezierSpline arc({QuarterCircle(8.f)}, false);
  BezierSpline::Iterator a = arc.Begin();
  while (!a.atEnd()) {
    const Vector3 p = a.LocalPosition();
    const Vector3 t = a.LocalTangent();
    EXPECT_NEAR(glm::length(t), 1.f, 1e-5f);
    EXPECT_NEAR(glm::dot(t, Normalized(p)), 0.f, 2e-3f);
    EXPECT_GT(glm::dot(t, Vector3(-p.z, 0.f, p.x)), 0.f);  // from +X round towards +Z
    a.AdvanceBy(0.5f);
  }

  // Where the curve's speed vanishes (control point on its end point) the direction holds.
  const BezierSpline flatEnds({BezierSegment{{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0, 0, 10}}}, false);
  BezierSpline::Iterator f = flatEnds.Begin();
  ExpectVecNear(Vector3(0, 0, 1), f.LocalTangent(), 1e-4f);
  f.AdvanceBy(10.f);
  ExpectVecNear(Vector3(0, 0, 1), f.LocalTangent(), 1e-4f);

  // A collapsed segment has no direction but still a finite one.
  const BezierSpline dot({BezierSegment{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, false);
  ExpectVecNear(Vector3(0, 0, 1), dot.Begin().LocalTangent(), 0.f);
}

TEST(BezierSplineIterator, WorldSpaceThroughMatrixOrBoundTransform) {
  BezierSpline square(Square(), true);
  // Scale 2, yaw +90 (+X becomes -Z), then move to (5, 1, 2).
  glm::mat4 m = glm::translate(glm::mat4(1.f), Vector3(5, 1, 2)) * glm::mat4_cast(Euler(0, 90, 0)) *
                glm::scale(glm::mat4(1.f), Vector3(2.f));
  BezierSpline::Iterator it = square.Begin();
  it.AdvanceBy(3.f);  // local (3, 0, 0), heading +X
  ExpectVecNear(Vector3(5, 1, -4), it.WorldPosition(m), 1e-4f);
  ExpectVecNear(Vector3(0, 0, -1), it.WorldTangent(m), 1e-5f);
  // Unbound: world equals local.
  ExpectVecNear(it.LocalPosition(), it.WorldPosition(), 0.f);

  // Bound to a transform that keeps moving: every read sees the current pose.
  glm::mat4 live = m;
  square.SetLocalToWorld([&live] { return live; });
  BezierSpline::Iterator bound = square.Begin();
  bound.AdvanceBy(13.f);  // local (10, 0, 3), heading +Z
  ExpectVecNear(Vector3(11, 1, -18), bound.WorldPosition(), 1e-4f);
  ExpectVecNear(Vector3(1, 0, 0), bound.WorldTangent(), 1e-5f);
  live = glm::translate(glm::mat4(1.f), Vector3(0, 7, 0));
  ExpectVecNear(Vector3(10, 7, 3), bound.WorldPosition(), 1e-4f);
  ExpectVecNear(Vector3(0, 0, 1), bound.WorldTangent(), 1e-5f);
}

TEST(BezierSpline, EvaluateGivesPointAndDerivative) {
  const BezierSpline track = Track();
  for (int i = 0; i < track.segmentCount(); ++i) {
    const BezierSegment& s = track.segment(i);
    ExpectVecNear(s.p0, track.Evaluate(i, 0.f).point, 1e-5f);
    ExpectVecNear(s.p1, track.Evaluate(i, 1.f).point, 1e-5f);
    ExpectVecNear(3.f * (s.c0 - s.p0), track.Evaluate(i, 0.f).derivative, 1e-4f);
    ExpectVecNear(3.f * (s.p1 - s.c1), track.Evaluate(i, 1.f).derivative, 1e-4f);
    for (float t : {0.2f, 0.5f, 0.8f}) {
      const float h = 1e-3f;
      const Vector3 numeric =
          (track.Evaluate(i, t + h).point - track.Evaluate(i, t - h).point) / (2 * h);
      ExpectVecNear(numeric, track.Evaluate(i, t).derivative, 2e-2f);
    }
  }
  ExpectVecNear(track.segment(0).p1, track.Evaluate(0, 7.f).point, 1e-5f);  // t clamped
}

TEST(BezierSpline, BadInputIsLoggedAndSafe) {
  std::vector<std::string> warnings;
  SetLogSink([&](LogLevel level, std::string_view line) {
    if (level != LogLevel::Info) warnings.emplace_back(line);
  });

  // A segment index out of range is clamped.
  const BezierSpline square(Square(), true);
  ExpectVecNear(square.segment(3).p1, square.Evaluate(9, 1.f).point, 1e-5f);
  ExpectVecNear(square.segment(0).p0, square.Evaluate(-1, 0.f).point, 1e-5f);
  EXPECT_EQ(warnings.size(), 2u);

  // Segments that do not join, and a loop that does not close.
  warnings.clear();
  const BezierSpline gappy({Straight({0, 0, 0}, {10, 0, 0}), Straight({11, 0, 0}, {20, 0, 0})},
                           true);
  EXPECT_EQ(warnings.size(), 2u);
  warnings.clear();
  const BezierSpline joined = BezierSpline::FromPoints(
      {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}}, false);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(joined.segmentCount(), 2);
  EXPECT_NEAR(joined.length(), 6.f, 1e-5f);
  const BezierSpline partial = BezierSpline::FromPoints({{0, 0, 0}, {1, 0, 0}}, false);
  EXPECT_EQ(partial.segmentCount(), 0);
  EXPECT_EQ(warnings.size(), 1u);
  SetLogSink(nullptr);

  // Empty and collapsed splines never move and never hang.
  BezierSpline::Iterator none = BezierSpline().Begin();
  EXPECT_FALSE(none.valid());
  EXPECT_EQ(none.AdvanceBy(5.f), 0.f);
  ExpectVecNear(Vector3(0.f), none.LocalPosition(), 0.f);
  const BezierSpline collapsed({BezierSegment{}, BezierSegment{}}, true);
  BezierSpline::Iterator c = collapsed.Begin();
  EXPECT_EQ(c.AdvanceBy(5.f), 0.f);
  EXPECT_EQ(c.segmentIndex(), 0);

  // A collapsed segment inside a path is simply passed.
  std::vector<BezierSegment> withDot = Square();
  withDot.insert(withDot.begin() + 2,
                 BezierSegment{{10, 0, 10}, {10, 0, 10}, {10, 0, 10}, {10, 0, 10}});
  const BezierSpline dotted(std::move(withDot), true);
  BezierSpline::Iterator d = dotted.Begin();
  d.AdvanceBy(25.f);
  EXPECT_EQ(d.segmentIndex(), 3);
  ExpectVecNear(Vector3(5, 0, 10), d.LocalPosition(), 1e-4f);
}

TEST(BezierSpline, IteratorOutlivesItsSpline) {
  BezierSpline::Iterator it;
  {
    const BezierSpline temporary(Square(), true);
    it = temporary.Begin();
  }
  it.AdvanceBy(12.f);
  EXPECT_EQ(it.segmentIndex(), 1);
  ExpectVecNear(Vector3(10, 0, 2), it.LocalPosition(), 1e-4f);
}

}  // namespace
}  // namespace engine
