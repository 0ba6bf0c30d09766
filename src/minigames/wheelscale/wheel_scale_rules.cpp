/*
 * Turns a level and the rolls a caller passes in into race values, and formats numbers for
 * display. The functions keep no state, so equal arguments give equal results and the randomness
 * stays with the caller.
 */
#include "minigames/wheelscale/wheel_scale_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace WheelScale {

namespace {

// A uniform pick of one of `count` values from a roll in [0, 1).
int Pick(float roll, int count) {
  const int i = static_cast<int>(std::floor(roll * static_cast<float>(count)));
  // A roll of exactly 1 would give count, one past the last value, so it is pulled back: 1.0 with
  // count 2 becomes 1.
  return std::clamp(i, 0, count - 1);
}

}  // namespace

float WheelScaleRules::Clamp(float s, float limit) {
  if (!(s > 0.f)) return 0.f;  // NaN counts as the smallest size
  return std::min(s, limit);
}

int WheelScaleRules::FloorCount(int level, float roll) {
  if (level < 2) return 2;
  if (level <= 3) return 2 + Pick(roll, 2);
  if (level <= 9) return 4 + Pick(roll, 2);
  return 6;
}

int WheelScaleRules::FloorPiece(int level, int index, float roll) {
  if (level == 1 && index >= 0 && index < 2) return kFirstLevelPieces[index];
  return Pick(roll, DrawnPieces(level));
}

int WheelScaleRules::DrawnPieces(int level) {
  if (level < 2) return kDrawnPieces;
  return std::min(kDrawnPieces, level + 3);
}

float WheelScaleRules::Progress(float endWallX, float x, float roadLength) {
  if (!(std::abs(roadLength) > 0.f)) return 1.f;
  // Not bounded below: a car 1100 units before the wall on a road of 1000 gets -0.1.
  return std::min(1.f - (endWallX - x) / roadLength, 1.f);
}

std::string WheelScaleRules::ScaleText(float s) { return PositionText(s); }

std::string WheelScaleRules::PositionText(float x) {
  const double rounded = std::round(static_cast<double>(x) * 100.0) / 100.0;
  // -0.004 rounds to negative zero, which would end up as "-0"; the comparison swaps in plain
  // zero.
  std::string text = fmt::format("{:.2f}", rounded == 0.0 ? 0.0 : rounded);
  while (!text.empty() && text.back() == '0') text.pop_back();
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string WheelScaleRules::ModelText(int model) { return fmt::format("{:02d}", model); }

}  // namespace WheelScale
