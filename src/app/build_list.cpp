/*
 * Binds each scene's build index to the static Build function that makes it, so a scene can be
 * started from its number alone. RunGame calls this once its engine exists and before the data
 * check or the first scene, as a run may start at one of the developer scenes too. Registering
 * builds nothing.
 */
#include "app/build_list.h"

#include "app/data_error_scene.h"
#include "app/empty_scene.h"
#include "app/render_sandbox_scene.h"
#include "app/ui_sandbox_scene.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "minigames/ballrace/ball_race_scene.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/scene_list.h"
#include "minigames/drift/dirft_race_scene.h"
#include "minigames/match3d/match3d_scene.h"
#include "minigames/pickup/pickup_scene.h"
#include "minigames/wheelscale/wheel_scale_scene.h"

namespace app {

void RegisterBuildList() {
  using minigames::AppScene;
  using minigames::SceneIndex;
  using Rovanta::MiniGame;
  // SceneIndex takes both the MiniGame and the AppScene enum, so the game's scenes and the
  // developer scenes share one range of numbers. A new scene needs its enum value and a row here.
  minigames::RegisterScenes({
      {SceneIndex(MiniGame::Main), Rovanta::HubScene::Build},
      {SceneIndex(MiniGame::DirftRace), gameDirft::DirftRaceScene::Build},
      {SceneIndex(MiniGame::PickMeUp), PickMeUp::PickMeUpScene::Build},
      {SceneIndex(MiniGame::BallRace), GameBallRace::BallRaceScene::Build},
      {SceneIndex(MiniGame::WheelScale), WheelScale::WheelScaleScene::Build},
      {SceneIndex(MiniGame::Match3D), Match3D::Match3DScene::Build},
      {SceneIndex(MiniGame::Loading), Rovanta::LoadingScene::Build},
      {SceneIndex(AppScene::UiSandbox), UiSandboxScene::Build},
      {SceneIndex(AppScene::RenderSandbox), RenderSandboxScene::Build},
      {SceneIndex(AppScene::DataError), DataErrorScene::Build},
      {SceneIndex(AppScene::Empty), EmptyScene::Build},
  });
}

}  // namespace app
