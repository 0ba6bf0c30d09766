// Easing curves: ends, known values, and the symmetries between the in, out and in-out forms.

#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::EaseValue;

namespace {

constexpr Ease kFirst = Ease::Linear;
constexpr Ease kLast = Ease::InOutBounce;

// The in, out and in-out members of each family, in that order.
constexpr Ease kFamilies[][3] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsItsInput) {
  for (int i = static_cast<int>(kFirst); i <= static_cast<int>(kLast); ++i) {
    Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(i);
    EXPECT_EQ(EaseValue(e, 0.f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.f), 1.f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
    EXPECT_EQ(EaseValue(e, std::nanf("")), 0.f);
  }
}

TEST(Ease, KnownValues) {
  const float pi = 3.14159265f;
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},  // the default curve
      {Ease::OutQuad, 0.25f, 0.4375f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InSine, 0.5f, 1.f - std::cos(pi / 4)},
      {Ease::OutSine, 1.f / 3.f, 0.5f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBack, 0.5f, 1.0876975f},  // overshoots its end
      {Ease::InBack, 0.5f, -0.0876975f},  // and undershoots its start
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
  for (const auto& family : kFamilies) {
    SCOPED_TRACE(static_cast<int>(family[0]));
    EXPECT_NEAR(EaseValue(family[2], 0.5f), 0.5f, 1e-5f);
    for (float t = 0.05f; t < 1.f; t += 0.05f) {
      EXPECT_NEAR(EaseValue(family[1], t), 1.f - EaseValue(family[0], 1.f - t), 1e-5f) << t;
      EXPECT_NEAR(EaseValue(family[2], t), 1.f - EaseValue(family[2], 1.f - t), 1e-5f) << t;
      // The in-out form is the in form squeezed into the first half (Back and Elastic use a
      // stronger overshoot and a longer period for it).
      bool squeezed = family[0] != Ease::InBack && family[0] != Ease::InElastic;
      if (squeezed && t < 0.5f) {
        EXPECT_NEAR(EaseValue(family[2], t), 0.5f * EaseValue(family[0], 2.f * t), 1e-5f) << t;
      }
    }
  }
}
