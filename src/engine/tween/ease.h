#pragma once
// Easing curves for tweens: Ease names a curve, EaseValue maps a share of a tween's time in
// [0, 1] to a share of its way (0 and 1 exactly at the ends; Back and Elastic overshoot between).

#include <cstdint>

namespace engine {

// clang-format off
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

// The curve every tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

}  // namespace engine
