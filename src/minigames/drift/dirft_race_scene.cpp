/*
 * Builds the drift race in two stages: the camera and sun first, then, once the road plans have
 * loaded, the game itself as a queued step. BuildGame works from the bottom up, since each
 * definition holds pointers to objects made before it: the panel and world manager go into the
 * race manager's, and the race manager goes into the game manager's. The follow camera travels
 * from the first stage to the second as a Ref.
 */
#include "minigames/drift/dirft_race_scene.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/ui/canvas.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/panel_builder.h"
#include "minigames/drift/drift_input_manager.h"
#include "minigames/drift/drift_look.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/common/follow_camera_crl.h"
#include "minigames/drift/game_manager.h"
#include "minigames/drift/race_manager.h"
#include "minigames/drift/ui_dirft_race.h"
#include "minigames/drift/world_manager.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace gameDirft {

namespace {

using engine::GameObject;
using engine::Vector3;

FollowCameraCrl* BuildView() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(DirftRaceScene::kFieldOfView);
  // Set before the roads are read, so it cannot depend on the level and takes theme 0.
  camera->backgroundColor = DriftLook::Theme(0).water;
  camera->nearClipPlane = 1.f;
  camera->farClipPlane = 400.f;
  cameraObject->transform()->SetPosition(DirftRaceScene::kCameraOffset);
  cameraObject->transform()->SetEulerAngles(Vector3(DirftRaceScene::kCameraPitch, 0.f, 0.f));
  auto* follow = cameraObject->AddComponent<FollowCameraCrl>();
  follow->UseOffset(DirftRaceScene::kCameraOffset);
  // A car falling off the road is followed down only this far: never under the water with it.
  follow->lowestFollow = -2.f;

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(55.f, -30.f, 0.f));
  return follow;
}

void BuildGame(const std::vector<RoadPlan>& roads, engine::Ref<FollowCameraCrl> follow) {
  GameObject::Create("InputManager")->AddComponent<InputManager>();
  // The race's music loop and the scene's sound entry.
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kDriftMusic);

  // The race definition below names its cars by string, and those names refer to prefabs
  // registered here, so registration comes first.
  DriftLook::RegisterTemplates();
  engine::Canvas* canvas = engine::Canvas::CreateRoot("DirftRaceCanvas");
  UIDirftRace* panel = minigames::BuildPanel<UIDirftRace>(DirftRaceScene::kPanelLayout, canvas->transform());

  WorldManagerDef world;
  world.roadParent = GameObject::Create("Roads")->transform();
  // The index gives a road its name and seeds its islands and ripples, so reordering the plans
  // changes both.
  for (size_t i = 0; i < roads.size(); ++i) world.roads.push_back(DriftLook::RoadPrefab(roads[i], static_cast<int>(i)));
  world.finishLineParticle = DriftLook::FinishEffect();
  world.effectAddSpeed = DriftLook::BoostEffect();
  world.splash = DriftLook::Splash();
  auto* worldManager = GameObject::Create("WorldManager")->AddComponent<WorldManager>(std::move(world));

  RaceManagerDef race;
  race.allCars = DriftLook::PlayerCars();
  race.allAICars = DriftLook::RivalCars();
  race.world = worldManager;
  race.panel = panel;
  race.followCamera = follow;
  // Cars pass through each other; a player running into a rival shoves it aside instead.
  race.noCollisions = true;
  auto* raceManager = GameObject::Create("RaceManager")->AddComponent<RaceManager>(std::move(race));

  GameManagerDef game;
  game.raceManager = raceManager;
  game.panel = panel;
  GameObject::Create("GameManager")->AddComponent<GameManager>(game);
}

}  // namespace

void DirftRaceScene::Build(engine::SceneBuild& build) {
  FollowCameraCrl* follow = BuildView();
  std::string error;
  std::optional<std::vector<RoadPlan>> roads = DriftRoads::Load(&error);
  // When loading fails, the view already exists but no game step has been queued; the reason is
  // passed on in `error`.
  if (!roads) {
    minigames::LevelLoadFailure::Leave(error);
    return;
  }
  engine::Ref<FollowCameraCrl> camera = follow;
  // The step owns the moved plans and its own Ref, so it needs none of Build's locals.
  build.Step([roads = std::move(*roads), camera] { BuildGame(roads, camera); });
}

}  // namespace gameDirft
