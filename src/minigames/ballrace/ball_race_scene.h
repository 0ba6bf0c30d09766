#pragma once
// Builds the ball race scene (build index 3): the road's templates from the road file, the
// follow camera, the managers and the panel, wired together.

#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace GameBallRace {

class BallRaceScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(Rovanta::MiniGame::BallRace);
  static constexpr const char* kPanelLayout = "layouts/ballrace_panel.json";

  // The scene builder: a road file that cannot be read stops here, with its message, and the
  // game returns to the hub.
  static void Build(engine::SceneBuild& build);
};

}  // namespace GameBallRace
