#include "app/build_list.h"

#include "app/ui_sandbox_scene.h"
#include "engine/scene/scene_manager.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "minigames/match3d/match3d_scene.h"

namespace app {

void RegisterBuildList() {
  using engine::SceneBuild;
  using engine::SceneManager;
  // Scenes whose content has not been built yet start empty.
  auto empty = [](SceneBuild&) {};
  SceneManager::Register(0, "Main", Rovanta::HubScene::Build);
  SceneManager::Register(1, "GameDirftRace", empty);
  SceneManager::Register(2, "GamePickMeUp", empty);
  SceneManager::Register(3, "GameBallRace", empty);
  SceneManager::Register(4, "GameWheelScale", empty);
  SceneManager::Register(5, "GameMatch3D", Match3D::Match3DScene::Build);
  SceneManager::Register(6, "Loading", Rovanta::LoadingScene::Build);
  // A developer scene for the UI and the scenario runner, outside the game's rotation.
  SceneManager::Register(UiSandboxScene::kBuildIndex, UiSandboxScene::kName, UiSandboxScene::Build);
}

}  // namespace app
