/*
 * Gathers scene builders into one map keyed by build index, fixed scenes first and the mini-game
 * registry's rows after, then registers them in a single call.
 */
#include "app/build_list.h"

#include <map>

#include "app/data_error_scene.h"
#include "app/empty_scene.h"
#include "app/mini_games.h"
#include "app/render_sandbox_scene.h"
#include "app/ui_sandbox_scene.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/mini_game_registry.h"
#include "minigames/common/scene_list.h"

namespace app {

void RegisterBuildList() {
  using minigames::AppScene;
  using minigames::SceneIndex;
  using Rovanta::MiniGame;
  // Comes before the loop over Rows() below, which picks up only the games registered by then.
  RegisterMiniGames();
  std::map<int, engine::SceneBuilder> builders = {
      {SceneIndex(MiniGame::Main), Rovanta::HubScene::Build},
      {SceneIndex(MiniGame::Loading), Rovanta::LoadingScene::Build},
      {SceneIndex(AppScene::UiSandbox), UiSandboxScene::Build},
      {SceneIndex(AppScene::RenderSandbox), RenderSandboxScene::Build},
      {SceneIndex(AppScene::DataError), DataErrorScene::Build},
      {SceneIndex(AppScene::Empty), EmptyScene::Build},
  };
  // Assignment overwrites: a row whose buildIndex is already in the map replaces that builder, and
  // of two rows sharing an index the later wins.
  for (const minigames::MiniGameRow& game : minigames::MiniGameRegistry::Rows()) {
    builders[game.buildIndex] = game.build;
  }
  minigames::RegisterScenes(builders);
}

}  // namespace app
