#pragma once
// The developer UI sandbox, build index 7 ("UiSandbox"): a canvas with two buttons, a counter
// label and a cover, for trying the UI and the scenario runner. Not part of the game's rotation.

#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace app {

class UiSandboxScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(minigames::AppScene::UiSandbox);
  static constexpr const char* kLayoutFile = "layouts/ui_sandbox.json";
  static void Build(engine::SceneBuild& build);
};

}  // namespace app
