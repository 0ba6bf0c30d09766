#pragma once
// Builds the pick-up run's scene (build index 2): the chase camera and its start view, the
// light, the templates, the stored data, the managers and the panel, and the level slots from
// their file.

#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace PickMeUp {

class PickMeUpScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(Rovanta::MiniGame::PickMeUp);
  static constexpr const char* kPanelLayout = "layouts/pickup_panel.json";
  static constexpr int kTrainCarriages = 3;
  static constexpr float kFieldOfView = 60.f;
  // How far ahead of the car the chase view looks, world units: far enough that the road shows
  // about 80 units ahead below the top bar (2.7 s at full speed), with the car just above the
  // tips bubble.
  static constexpr float kLookAhead = 24.f;
  // Every road starts at the origin heading +z; the player's lane starts here, and the start
  // view is the chase view of a car standing there.
  static inline const engine::Vector3 kPlayerStart{2.2f, 0.f, 0.f};

  static void Build(engine::SceneBuild& build);
};

}  // namespace PickMeUp
