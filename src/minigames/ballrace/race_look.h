#pragma once
// The ball race's templates and scenery, built from the road file: chunk templates (road,
// roadside props of the level's theme, candidate obstacles, ramps and pads, the finish line),
// the player's cars after the hub's car models, four rivals, skid marks, the boost flame, the
// finish confetti and the speed wind. Meshes are made once and shared by every copy.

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

  // One template per chunk of the file, dressed in the theme of the level being built.
  static std::vector<engine::Prefab> ChunkTemplates(const RoadChunks& road);
  static std::vector<engine::Prefab> PlayerTemplates();
  static std::vector<engine::Prefab> RivalTemplates();
  static engine::Prefab Skidmarks();
  static engine::Prefab BoostFlame();
  static engine::Prefab FinishConfetti();
  // The wind streaks that fly past the camera while the race runs, under `rig`.
  static engine::GameObject* Wind(engine::Transform* rig);
};

}  // namespace GameBallRace
