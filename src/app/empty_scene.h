#pragma once
// A developer scene that draws nothing but its camera's clear colour: the yardstick the frame
// benchmarks measure a scene's frame against (the engine's loop, the window's clear and swap,
// no draw call). Outside the rotation.

#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace app {

class EmptyScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(minigames::AppScene::Empty);
  static void Build(engine::SceneBuild& build);
};

}  // namespace app
