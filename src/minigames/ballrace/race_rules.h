#pragma once
// The ball race's arithmetic that needs no scene: the road's chunk count per level, which
// template a chunk or car is made from, and the player's rank among the cars.

#include <algorithm>
#include <cmath>
#include <vector>

namespace GameBallRace {

class RaceRules {
 public:
  // Chunks before the finish chunk: 2 × level + 18, and 60 from level 21 on.
  static int ChunkCount(int level) { return level > 20 ? 60 : 2 * level + 18; }
  // Chunks built in all: the finish chunk and seven more after the count.
  static int BuiltChunks(int level) { return ChunkCount(level) + 8; }
  // Template of item `index` among `count` templates (0 when there are none).
  static int TemplateIndex(int index, int count) {
    if (count <= 0) return 0;
    return ((index % count) + count) % count;
  }
  // The player's template for the best hub car's model number (1-based) among `count`
  // templates: the last when the number is past the list.
  static int PlayerTemplate(int modelNumber, int count) {
    if (count <= 0) return 0;
    if (count < modelNumber) return count - 1;
    return modelNumber > 0 ? modelNumber - 1 : 0;
  }
  // The share of the way to its target a value moves in a frame of `dt` seconds when it moves
  // `rate` × frame time of it each frame at 60 frames a second: the same per-frame pull at 60
  // frames, and the same course over a second at any frame rate.
  static float Pull(float rate, float dt) {
    const float perFrame = std::clamp(rate / 60.f, 0.f, 1.f);
    if (perFrame >= 1.f) return dt > 0.f ? 1.f : 0.f;
    return 1.f - std::pow(1.f - perFrame, std::max(dt, 0.f) * 60.f);
  }
  // The engine hum's pitch at `speed` when cruising is `cruise`: as recorded at cruise, rising
  // with a boost (1.4 at twice cruise) and sinking towards 0.6 as the car stops.
  static float EnginePitch(float speed, float cruise) {
    if (cruise <= 0.f) return 1.f;
    return std::clamp(0.6f + 0.4f * speed / cruise, 0.6f, 1.6f);
  }
  // 1 + the cars strictly ahead (a tie goes the player's way).
  static int Rank(float playerZ, const std::vector<float>& rivalZ) {
    int rank = 1;
    for (float z : rivalZ) {
      if (z > playerZ) ++rank;
    }
    return rank;
  }
};

}  // namespace GameBallRace
