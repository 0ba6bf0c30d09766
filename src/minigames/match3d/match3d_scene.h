#pragma once
// Builds the 3D match scene (build index 5): the camera over the table, the table with its tray
// and drop zone, the object templates, the managers and the panel, wired together.

#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace Match3D {

class Match3DScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(Rovanta::MiniGame::Match3D);
  static constexpr const char* kPanelLayout = "layouts/match3d_panel.json";
  // The camera looks down the table from above its near end, tilted a little, so that the
  // screen corners at depth 25 reach the table's edges and the tray lies at the screen's foot.
  static inline const engine::Vector3 kCameraPosition{0.f, 30.f, -5.f};
  static constexpr float kCameraPitch = 80.f;
  static constexpr float kFieldOfView = 50.f;

  // The scene builder: the world at once, then the game on it in a load step of its own.
  static void Build(engine::SceneBuild& build);
};

}  // namespace Match3D
