// Scalar helpers, the rotation frame and Euler order, SmoothDamp and quaternion blending.

#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

constexpr float kEps = 1e-5f;

void ExpectVecNear(const Vector3& expected, const Vector3& actual, float eps = 1e-5f) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

// Same rotation: q and -q are one rotation.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float eps = 1e-4f) {
  const float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  EXPECT_NEAR(d, 1.f, eps) << "a=(" << a.w << "," << a.x << "," << a.y << "," << a.z << ") b=("
                           << b.w << "," << b.x << "," << b.y << "," << b.z << ")";
}

TEST(ScalarHelpers, LerpFamilyTable) {
  struct Case {
    float a, b, t, lerp, unclamped;
  };
  const Case cases[] = {
      {0.f, 10.f, 0.25f, 2.5f, 2.5f}, {0.f, 10.f, -1.f, 0.f, -10.f}, {0.f, 10.f, 2.f, 10.f, 20.f},
      {5.f, -5.f, 0.5f, 0.f, 0.f},    {3.f, 3.f, 0.7f, 3.f, 3.f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Lerp(c.a, c.b, c.t), c.lerp, kEps) << c.a << " " << c.b << " " << c.t;
    EXPECT_NEAR(LerpUnclamped(c.a, c.b, c.t), c.unclamped, kEps) << c.a << " " << c.b << " " << c.t;
  }
  ExpectVecNear(Vector3(1, 2, 3), Lerp(Vector3(0), Vector3(2, 4, 6), 0.5f));
  ExpectVecNear(Vector3(2, 4, 6), Lerp(Vector3(0), Vector3(2, 4, 6), 3.f));
  // Per coordinate factors, each clamped by itself.
  ExpectVecNear(Vector3(0, 2, 6), Lerp(Vector3(0), Vector3(2, 4, 6), Vector3(-1.f, 0.5f, 9.f)));
  const Vector2 v2 = Lerp(Vector2(0, 0), Vector2(4, 8), 0.25f);
  EXPECT_NEAR(v2.x, 1.f, kEps);
  EXPECT_NEAR(v2.y, 2.f, kEps);
}

TEST(ScalarHelpers, InverseLerpClampRepeatTable) {
  EXPECT_NEAR(InverseLerp(10.f, 20.f, 15.f), 0.5f, kEps);
  EXPECT_NEAR(InverseLerp(20.f, 10.f, 12.f), 0.8f, kEps);
  EXPECT_EQ(InverseLerp(10.f, 20.f, 30.f), 1.f);
  EXPECT_EQ(InverseLerp(10.f, 20.f, 0.f), 0.f);
  EXPECT_EQ(InverseLerp(4.f, 4.f, 4.f), 0.f);
  EXPECT_EQ(InverseLerp(4.f, 4.f, 9.f), 0.f);

  EXPECT_EQ(Clamp(5, 0, 3), 3);
  EXPECT_EQ(Clamp(-5, 0, 3), 0);
  EXPECT_EQ(Clamp(2, 0, 3), 2);
  EXPECT_EQ(Clamp(1.5f, 0.f, 1.f), 1.f);
  EXPECT_EQ(Clamp01(-0.1f), 0.f);

  struct RepeatCase {
    float t, length, expected;
  };
  for (const RepeatCase& c : std::vector<RepeatCase>{
           {370.f, 360.f, 10.f}, {-10.f, 360.f, 350.f}, {720.f, 360.f, 0.f}, {2.5f, 1.f, 0.5f}}) {
    EXPECT_NEAR(Repeat(c.t, c.length), c.expected, 1e-4f) << c.t;
  }
}

TEST(ScalarHelpers, DeltaAngleAndMoveTowards) {
  struct Case {
    float current, target, expected;
  };
  for (const Case& c : std::vector<Case>{{10.f, 350.f, -20.f},
                                         {350.f, 10.f, 20.f},
                                         {0.f, 180.f, 180.f},
                                         {0.f, 181.f, -179.f},
                                         {720.f, 30.f, 30.f},
                                         {-90.f, 90.f, 180.f}}) {
    EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f)
        << c.current << "->" << c.target;
  }
  EXPECT_EQ(MoveTowards(0.f, 10.f, 3.f), 3.f);
  EXPECT_EQ(MoveTowards(0.f, -10.f, 3.f), -3.f);
  EXPECT_EQ(MoveTowards(9.f, 10.f, 3.f), 10.f);  // never past the target
}

TEST(VectorHelpers, NormalizeMagnitudeDistance) {
  ExpectVecNear(Vector3(0.6f, 0.f, 0.8f), Normalized(Vector3(3, 0, 4)));
  EXPECT_EQ(Normalized(Vector3(0.f)), Vector3(0.f));
  EXPECT_EQ(Normalized(Vector3(1e-7f, 0.f, 0.f)), Vector3(0.f));
  EXPECT_EQ(Normalized(Vector2(0.f)), Vector2(0.f));
  EXPECT_NEAR(Normalized(Vector2(0, -5)).y, -1.f, kEps);
  EXPECT_NEAR(Magnitude(Vector3(2, 3, 6)), 7.f, kEps);
  EXPECT_NEAR(Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.f, kEps);
}

// The frame the design numbers are written in.
TEST(Rotation, AxesTurnTheWayTheFrameSays) {
  const Vector3 fwd(0, 0, 1);
  ExpectVecNear(Vector3(1, 0, 0), Euler(0, 90, 0) * fwd);               // yaw right
  ExpectVecNear(Vector3(0, -1, 0), Euler(90, 0, 0) * fwd);              // pitch down
  ExpectVecNear(Vector3(0, 1, 0), Euler(0, 0, 90) * Vector3(1, 0, 0));  // roll
  ExpectVecNear(Vector3(1, 0, 0), AngleAxis(90, Vector3(0, 1, 0)) * fwd);
  ExpectVecNear(Vector3(1, 0, 0), AngleAxis(90, Vector3(0, 5, 0)) * fwd);  // axis normalised
  ExpectSameRotation(QuaternionIdentity(), AngleAxis(45, Vector3(0.f)));
}

TEST(Rotation, EulerAppliesRollThenPitchThenYaw) {
  // Roll +90 takes +X to +Y, pitch +90 then takes +Y to +Z; the other order would leave +X.
  ExpectVecNear(Vector3(0, 0, 1), Euler(90, 0, 90) * Vector3(1, 0, 0));
  const Vector3 angles(30, 50, 70);
  const Quaternion composed = AngleAxis(angles.y, Vector3(0, 1, 0)) *
                              AngleAxis(angles.x, Vector3(1, 0, 0)) *
                              AngleAxis(angles.z, Vector3(0, 0, 1));
  ExpectSameRotation(composed, Euler(angles));
  ExpectSameRotation(Euler(angles), Euler(angles.x, angles.y, angles.z));
}

TEST(Rotation, EulerAnglesRoundTripTable) {
  struct Case {
    Vector3 in;
    Vector3 expected;  // canonical read-back in [0, 360)
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 400, 0}, {45, 40, 0}},
      {{0, 359.5f, 0}, {0, 359.5f, 0}},
      {{80, 170, 260}, {80, 170, 260}},
      {{-80, 10, 5}, {280, 10, 5}},
      {{89, 30, 20}, {89, 30, 20}},
      {{-89.5f, 200, 100}, {270.5f, 200, 100}},
      // Pitch beyond 90 reads back as the equivalent rotation with pitch in [-90, 90].
      {{120, 0, 0}, {60, 180, 180}},
      // Straight up or down: the whole turn reads back as yaw.
      {{90, 30, 0}, {90, 30, 0}},
      {{-90, 45, 0}, {270, 45, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 out = EulerAngles(Euler(c.in));
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(out[k], 0.f);
      EXPECT_LT(out[k], 360.f);
      // Compare on the circle so 359.99 and 0 count as near.
      EXPECT_NEAR(DeltaAngle(c.expected[k], out[k]), 0.f, 0.02f)
          << "in (" << c.in.x << "," << c.in.y << "," << c.in.z << ") axis " << k << " got "
          << out[k];
    }
    ExpectSameRotation(Euler(c.in), Euler(out));
  }
}

TEST(Rotation, EulerAnglesNearGimbalStillRebuildTheRotation) {
  // Straight up/down with roll, and a hair away from it: angles may fold, rotations may not.
  for (float pitch : {90.f, -90.f, 89.999f, -89.999f, 89.99f, 270.f}) {
    for (const Vector3& yr :
         {Vector3(0, 0, 0), Vector3(0, 30, 60), Vector3(0, 200, 300), Vector3(0, -45, 10)}) {
      const Quaternion q = Euler(pitch, yr.y, yr.z);
      const Vector3 out = EulerAngles(q);
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(out[k], 0.f);
        EXPECT_LT(out[k], 360.f);
      }
      // The forward and up axes land where they did.
      ExpectVecNear(q * Vector3(0, 0, 1), Euler(out) * Vector3(0, 0, 1), 2e-3f);
      ExpectVecNear(q * Vector3(0, 1, 0), Euler(out) * Vector3(0, 1, 0), 2e-3f);
    }
  }
}

TEST(Rotation, LookRotationFacesForward) {
  struct Case {
    Vector3 forward, up;
  };
  const Case cases[] = {{{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},
                        {{0, 0, -3}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
                        {{1, 0, 0}, {0, 0, 1}},  {{0.3f, -2, 0.1f}, {0, 1, 0}},
                        {{0, 1, 0}, {0, 1, 0}},  {{0, -1, 0}, {0, 1, 0}}};
  for (const Case& c : cases) {
    const Quaternion q = LookRotation(c.forward, c.up);
    const Vector3 f = Normalized(c.forward);
    ExpectVecNear(f, q * Vector3(0, 0, 1), 1e-5f);
    const Vector3 up = q * Vector3(0, 1, 0);
    EXPECT_NEAR(glm::dot(up, f), 0.f, 1e-5f);
    // Up leans towards the wanted up whenever that is not along forward.
    if (glm::length(glm::cross(c.up, f)) > 1e-3f) {
      EXPECT_GT(glm::dot(up, c.up), 0.f);
      // Right stays level with the wanted up.
      EXPECT_NEAR(glm::dot(q * Vector3(1, 0, 0), c.up), 0.f, 1e-5f);
    }
  }
  ExpectSameRotation(QuaternionIdentity(), LookRotation(Vector3(0, 0, 1)));
  ExpectSameRotation(Euler(0, 90, 0), LookRotation(Vector3(1, 0, 0)));
  ExpectSameRotation(Euler(0, 180, 0), LookRotation(Vector3(0, 0, -1)));
  ExpectSameRotation(QuaternionIdentity(), LookRotation(Vector3(0.f)));
}

TEST(SmoothDamp, FollowsCriticallyDampedSpring) {
  // With small steps the exp approximation is near exact: x(t) = (x0 + w x0 t) e^(-w t).
  const float smoothTime = 0.5f;
  const float w = 2.f / smoothTime;
  float x = 10.f;
  float v = 0.f;
  const float dt = 0.001f;
  for (int i = 1; i <= 1000; ++i) {
    x = SmoothDamp(x, 0.f, v, smoothTime, dt);
    if (i % 250 == 0) {
      const float t = i * dt;
      const float expected = (10.f + w * 10.f * t) * std::exp(-w * t);
      EXPECT_NEAR(x, expected, 2e-3f) << "t=" << t;
    }
    EXPECT_GE(x, 0.f);  // critically damped: no overshoot
  }
}

TEST(SmoothDamp, EdgesTable) {
  // Reaching the target from either side never overshoots, at game frame rates too.
  for (float start : {-7.f, 7.f}) {
    float x = start;
    float v = 0.f;
    for (int i = 0; i < 300; ++i) {
      x = SmoothDamp(x, 1.f, v, 0.3f, 1.f / 30.f);
      if (start < 1.f) {
        EXPECT_LE(x, 1.f);
      } else {
        EXPECT_GE(x, 1.f);
      }
    }
    EXPECT_NEAR(x, 1.f, 1e-4f);
  }
  // A smooth time of 0 is clamped: finite, (all but) lands on the target in one frame.
  {
    float v = 0.f;
    const float x = SmoothDamp(0.f, 5.f, v, 0.f, 1.f / 60.f);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(x, 5.f, 1e-3f);
  }
  // maxSpeed caps the distance travelled per step.
  {
    float v = 0.f;
    float x = 0.f;
    for (int i = 0; i < 60; ++i) {
      const float before = x;
      x = SmoothDamp(x, 1000.f, v, 0.1f, 1.f / 60.f, 2.f);
      EXPECT_LE(x - before, 2.f / 60.f + 1e-4f);
    }
  }
  // A frame without time changes nothing.
  {
    float v = 3.f;
    EXPECT_EQ(SmoothDamp(2.f, 2.f, v, 0.2f, 0.f), 2.f);
    EXPECT_EQ(v, 3.f);
  }
}

TEST(SmoothDamp, VectorMatchesScalarAlongOneAxisAndCapsSpeed) {
  float xs = 0.f, vs = 0.f;
  Vector3 xv(0.f), vv(0.f);
  for (int i = 0; i < 50; ++i) {
    xs = SmoothDamp(xs, 4.f, vs, 0.25f, 1.f / 60.f);
    xv = SmoothDamp(xv, Vector3(0, 0, 4.f), vv, 0.25f, 1.f / 60.f);
    EXPECT_NEAR(xv.z, xs, 1e-4f);
    EXPECT_NEAR(xv.x, 0.f, 1e-6f);
  }
  Vector3 p(0.f), vel(0.f);
  for (int i = 0; i < 30; ++i) {
    const Vector3 before = p;
    p = SmoothDamp(p, Vector3(100, 100, 0), vel, 0.1f, 1.f / 60.f, 3.f);
    EXPECT_LE(Distance(before, p), 3.f / 60.f + 1e-4f);
  }
  Vector3 q(0.f), vq(0.f);
  const Vector3 zeroTime = SmoothDamp(q, Vector3(1, 2, 3), vq, 0.f, 0.02f);
  EXPECT_TRUE(std::isfinite(zeroTime.x) && std::isfinite(vq.x));
  ExpectVecNear(Vector3(1, 2, 3), zeroTime, 1e-3f);
}

TEST(QuaternionBlend, LerpTakesShorterArcAndNormalises) {
  const Quaternion a = Euler(0, 10, 0);
  const Quaternion b = Euler(0, 70, 0);
  const Quaternion bFlipped(-b.w, -b.x, -b.y, -b.z);
  for (float t : {0.f, 0.25f, 0.5f, 1.f}) {
    const Quaternion l = Lerp(a, bFlipped, t);
    EXPECT_NEAR(glm::length(l), 1.f, 1e-5f);
    ExpectSameRotation(Lerp(a, b, t), l);
  }
  // Halfway in yaw between 10 and 70.
  ExpectVecNear(Euler(0, 40, 0) * Vector3(0, 0, 1), Lerp(a, b, 0.5f) * Vector3(0, 0, 1), 1e-5f);
  ExpectSameRotation(b, Lerp(a, b, 5.f));   // clamped
  ExpectSameRotation(a, Lerp(a, b, -1.f));  // clamped
}

TEST(QuaternionBlend, SlerpAngleRotateTowards) {
  const Quaternion a = QuaternionIdentity();
  const Quaternion b = Euler(0, 120, 0);
  EXPECT_NEAR(Angle(a, b), 120.f, 1e-3f);
  EXPECT_NEAR(Angle(b, a), 120.f, 1e-3f);
  EXPECT_NEAR(Angle(a, Euler(0, 270, 0)), 90.f, 1e-3f);  // the short way round
  EXPECT_EQ(Angle(b, b), 0.f);
  const Quaternion bFlipped(-b.w, -b.x, -b.y, -b.z);
  EXPECT_EQ(Angle(b, bFlipped), 0.f);

  EXPECT_NEAR(Angle(a, Slerp(a, b, 0.25f)), 30.f, 1e-3f);
  ExpectSameRotation(Slerp(a, b, 0.25f), Slerp(a, bFlipped, 0.25f));
  ExpectSameRotation(b, Slerp(a, b, 2.f));

  const Quaternion step = RotateTowards(a, b, 45.f);
  EXPECT_NEAR(Angle(a, step), 45.f, 1e-3f);
  EXPECT_NEAR(Angle(step, b), 75.f, 1e-3f);
  ExpectSameRotation(b, RotateTowards(a, b, 500.f));  // never past the target
}

}  // namespace
}  // namespace engine
