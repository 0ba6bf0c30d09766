#pragma once
// Builds the loading scene (build index 6): a full-screen panel with the progress bar that
// every change of scene passes through.

#include "engine/scene/scene_manager.h"

namespace Rovanta {

class LoadingScene {
 public:
  static void Build(engine::SceneBuild& build);
};

}  // namespace Rovanta
