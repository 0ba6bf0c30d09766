/*
 * Walks kScenes rather than the given map, so every table entry is registered and a builder whose
 * index is outside the table is ignored.
 */
#include "minigames/common/scene_list.h"

#include <string>

#include "minigames/common/mini_game.h"

namespace minigames {

void RegisterScenes(const std::map<int, engine::SceneBuilder>& builders) {
  for (const SceneEntry& entry : kScenes) {
    auto it = builders.find(entry.buildIndex);
    engine::SceneBuilder builder =
        it != builders.end() ? it->second : engine::SceneBuilder([](engine::SceneBuild&) {});
    engine::SceneManager::Register(entry.buildIndex, std::string(entry.name), std::move(builder));
  }
}

}  // namespace minigames
