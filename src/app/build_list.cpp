#include "app/build_list.h"

#include "engine/scene/scene_manager.h"

namespace app {

void RegisterBuildList() {
  using engine::SceneBuild;
  using engine::SceneManager;
  // Scenes whose content has not been built yet start empty.
  auto empty = [](SceneBuild&) {};
  SceneManager::Register(0, "Main", empty);
  SceneManager::Register(1, "GameDirftRace", empty);
  SceneManager::Register(2, "GamePickMeUp", empty);
  SceneManager::Register(3, "GameBallRace", empty);
  SceneManager::Register(4, "GameWheelScale", empty);
  SceneManager::Register(5, "GameMatch3D", empty);
  SceneManager::Register(6, "Loading", empty);
}

}  // namespace app
