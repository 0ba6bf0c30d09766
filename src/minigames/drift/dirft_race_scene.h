#pragma once
// Builds the drift race scene (build index 1): the camera with its follow rig, the light, the
// roads of every level from their file, the car templates, the managers and the panel.

#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace gameDirft {

class DirftRaceScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(Rovanta::MiniGame::DirftRace);
  static constexpr const char* kPanelLayout = "layouts/drift_panel.json";
  // The camera stays this far from the player's car, looking down the road ahead.
  static inline const engine::Vector3 kCameraOffset{0.f, 54.f, -25.f};
  static constexpr float kCameraPitch = 63.f;
  static constexpr float kFieldOfView = 50.f;

  static void Build(engine::SceneBuild& build);
};

}  // namespace gameDirft
