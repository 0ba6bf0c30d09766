/*
 * Computes easing curves as pure functions of a time share. EaseValue settles both ends first, so
 * the formulas in its switch see only values strictly between 0 and 1. The power and bounce
 * families share small helpers, and the InOut curves join an accelerating and a decelerating half
 * at 0.5.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/math.h"

namespace engine {
namespace {

// Sets the overshoot: InBack dips to about -0.1 near t = 0.42, and OutBack mirrors that with a
// peak of about 1.1.
constexpr float kBack = 1.70158f;
// About 2.595. It is larger because InOutBack halves each of its halves, and this keeps the dip at
// about -0.1.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolic arcs meet at 1 where t is 1/2.75, 2/2.75 and 2.5/2.75. Between them the value
// falls back to 0.75, 0.9375 and 0.984375, each drop a quarter of the one before.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.f / d) return n * t * t;
  if (t < 2.f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// 1 - (1 - t)^n, the "out" form of a power curve.
float OutPower(float t, int n) {
  float u = 1.f - t;
  float p = 1.f;
  for (int i = 0; i < n; ++i) p *= u;
  return 1.f - p;
}

float InPower(float t, int n) {
  float p = 1.f;
  for (int i = 0; i < n; ++i) p *= t;
  return p;
}

// First half: the "in" curve on 2t, halved; second half mirrored.
float InOutPower(float t, int n) {
  if (t < 0.5f) return InPower(2.f * t, n) * 0.5f;
  // For n = 2 and t = 0.75, InPower(0.5, 2) is 0.25, halved to 0.125, which gives 0.875.
  return 1.f - InPower(2.f - 2.f * t, n) * 0.5f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0.f)) return 0.f;  // also catches NaN
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.f - std::cos(t * kPi * 0.5f);
    case Ease::OutSine:
      return std::sin(t * kPi * 0.5f);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.f) * 0.5f;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      // At t = 0 this formula would give 2^-10, about 0.001, so the exact start depends on the
      // early return above.
      return std::exp2(10.f * t - 10.f);
    case Ease::OutExpo:
      return 1.f - std::exp2(-10.f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20.f * t - 10.f) * 0.5f
                      : (2.f - std::exp2(-20.f * t + 10.f)) * 0.5f;
    case Ease::InCirc:
      return 1.f - std::sqrt(1.f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) * 0.5f
                      : (std::sqrt(1.f - (2.f - 2.f * t) * (2.f - 2.f * t)) + 1.f) * 0.5f;
    case Ease::InBack:
      return (kBack + 1.f) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      float u = t - 1.f;
      return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      float u = 2.f * t;
      if (t < 0.5f) return u * u * ((kBackInOut + 1.f) * u - kBackInOut) * 0.5f;
      // Moves u into [-1, 0) so that the second half mirrors the first: t = 0.75 gives u = -0.5
      // and a result of about 1.1.
      u -= 2.f;
      return (u * u * ((kBackInOut + 1.f) * u + kBackInOut) + 2.f) * 0.5f;
    }
    case Ease::InElastic:
      return -std::exp2(10.f * t - 10.f) * std::sin((10.f * t - 10.75f) * (2.f * kPi / 3.f));
    case Ease::OutElastic:
      // The sine repeats every 0.3 of t while the power of two shrinks it. At t = 0.15 the sine is
      // 1, giving 2^-1.5 + 1, about 1.35.
      return std::exp2(-10.f * t) * std::sin((10.f * t - 0.75f) * (2.f * kPi / 3.f)) + 1.f;
    case Ease::InOutElastic: {
      float s = std::sin((20.f * t - 11.125f) * (2.f * kPi / 4.5f));
      return t < 0.5f ? -std::exp2(20.f * t - 10.f) * s * 0.5f
                      : std::exp2(-20.f * t + 10.f) * s * 0.5f + 1.f;
    }
    case Ease::InBounce:
      return 1.f - OutBounce(1.f - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) * 0.5f
                      : (1.f + OutBounce(2.f * t - 1.f)) * 0.5f;
  }
  // Reached only when ease holds a value outside the enumerators, which then behaves as Linear.
  return t;
}

}  // namespace engine
