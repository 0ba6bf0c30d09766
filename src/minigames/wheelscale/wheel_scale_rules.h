#pragma once
// The wheel-scale race's rules that need no scene: how many floors a level has and which
// pieces, where they stand in a lane, what a wheel-scale value does to a car, how far along the
// lane a car is, and the texts the race writes. The components call these; tests read them as a
// table.

#include <string>

namespace WheelScale {

class WheelScaleRules {
 public:
  // Upper bound of the wheel-scale value s (0 ≤ s ≤ limit).
  static constexpr float kScaleLimit = 1.5f;
  // The floor pieces a race draws from (the first ten of the set).
  static constexpr int kDrawnPieces = 10;
  // Lane-local z of floor i, and the end piece after n floors.
  static constexpr float kFloorSpacing = 1000.f;
  static constexpr float kFirstFloorZ = 440.f;
  // The pieces of the first pass through the rotation.
  static constexpr int kFirstLevelPieces[2] = {3, 9};

  static float Clamp(float s, float limit = kScaleLimit);

  // Floors of a race at `level` (0 without the hub): 2 below level 2, 2 or 3 at levels 2–3,
  // 4 or 5 at levels 4–9, 6 from level 10 on. `roll` is a uniform draw in [0, 1).
  static int FloorCount(int level, float roll);
  // The piece of floor `index`: fixed at level 1, else drawn evenly by `roll` in [0, 1) from the
  // first DrawnPieces(level) of the set (the pieces stand in the file easiest first).
  static int FloorPiece(int level, int index, float roll);
  // How many of the first pieces a race at `level` draws from: five at level 2, one more each
  // level, all ten from level 7 on (and without the hub).
  static int DrawnPieces(int level);
  static float FloorZ(int index) {
    return kFloorSpacing * static_cast<float>(index) + kFirstFloorZ;
  }

  // What a wheel-scale value s makes of a car's unscaled values.
  static float WheelMeshScale(float unscaled, float s) { return unscaled * (1.f + s); }
  static float WheelRadius(float unscaled, float s) { return unscaled * (1.f + s); }
  static float TopSpeed(float unscaled, float s) { return unscaled * (1.f - 0.3f * s); }
  static float Torque(float unscaled, float s) { return unscaled * (1.f + 0.3f * s); }
  static float BodyY(float unscaled, float s) { return unscaled + 2.4f * s; }

  // Share of the lane behind a car at world x: 1 − (end wall x − x) / road length, at most 1.
  // A road of no length counts every car as arrived.
  static float Progress(float endWallX, float x, float roadLength);

  // The wheel-scale value as the panel shows it: at most two decimals, no trailing zeros ("0",
  // "0.75", "1.5"), so the sums of a slide read as the player expects.
  static std::string ScaleText(float s);
  // A world x written with at most two decimals and no trailing zeros (the AI compares two of
  // these to tell whether its car still moves).
  static std::string PositionText(float x);
  // A car model number with two digits ("07", "14").
  static std::string ModelText(int model);
  // "1" / "st" when the player's marker is at or ahead of the AI's, else "2" / "nd".
  static bool PlayerRanksFirst(float playerMarkerX, float aiMarkerX) {
    return playerMarkerX >= aiMarkerX;
  }
};

}  // namespace WheelScale
