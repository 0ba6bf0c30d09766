#pragma once
// Levels cycle through ten slots: 1-10 are themselves, then 11 is slot 1 again and every
// multiple of ten is slot 10. A level below 1 (a damaged store) plays slot 1.

#include <array>

namespace PickMeUp {

inline constexpr int kLevelSlots = 10;

constexpr int LevelSlot(int level) {
  if (level < 1) return 1;
  const int r = level % kLevelSlots;
  return r == 0 ? kLevelSlots : r;
}

// The share of the main path the player's car must cover to win, by slot.
inline constexpr std::array<float, kLevelSlots> kGamePercent = {
    0.94f, 0.82f, 0.96f, 0.964f, 0.976f, 0.985f, 0.96f, 0.97f, 0.965f, 0.952f};

constexpr float FinishShare(int level) { return kGamePercent[LevelSlot(level) - 1]; }

}  // namespace PickMeUp
