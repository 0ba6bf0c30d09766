#pragma once
// Registers the scene table with the engine, each entry with the builder given for its index;
// entries without one load as empty scenes (tests that need only part of the game).

#include <map>

#include "engine/scene/scene_manager.h"

namespace minigames {

void RegisterScenes(const std::map<int, engine::SceneBuilder>& builders);

}  // namespace minigames
