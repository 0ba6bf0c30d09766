#pragma once
// The ball race's templates and scenery, built from the road file: chunk templates (road,
// roadside props of the level's theme, candidate obstacles, ramps and pads, the finish line),
// the player's cars after the hub's car models, four rivals, skid marks, the boost flame, the
// finish confetti and the speed wind. Meshes are made once and shared by every copy.

#include <array>
#include <vector>

#include "engine/core/prefab.h"
#include "minigames/ballrace/road_chunks.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace GameBallRace {

class RaceLook {
 public:
  // Cars of the hub, in model order: the player's templates follow them one for one.
  static constexpr int kHubCarModels = 20;
  static constexpr int kRivalTemplates = 4;
  // How far (RGB distance) a rival's paint keeps from the player's.
  static constexpr float kRivalPaintApart = 0.45f;

  // One template per chunk of the file, dressed in the theme of the level being built.
  static std::vector<engine::Prefab> ChunkTemplates(const RoadChunks& road);
  static std::vector<engine::Prefab> PlayerTemplates();
  // The rivals, painted apart from `playerPaint`: the player's car is never mistaken for one.
  static std::vector<engine::Prefab> RivalTemplates(const engine::Vector4& playerPaint);
  static std::array<engine::Vector4, kRivalTemplates> RivalPaints(const engine::Vector4& playerPaint);
  static engine::Prefab Skidmarks();
  static engine::Prefab BoostFlame();
  static engine::Prefab FinishConfetti();
  // The wind streaks that fly past the camera while the race runs, under `rig`.
  static engine::GameObject* Wind(engine::Transform* rig);
};

}  // namespace GameBallRace
