/*
 * Assembles the pick-up run's scene in two stages. The camera and sun come first, then the level
 * file is read, and only a complete set of levels leads to the build step that creates everything
 * else. That step fills the template store before the objects that draw on it, and creates the
 * game manager last, once its anchor and panel exist. The level data is read once and shared,
 * unchanged, by the level templates.
 */
#include "minigames/pickup/pickup_scene.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/ui/canvas.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/object_pooler.h"
#include "minigames/common/panel_builder.h"
#include "minigames/pickup/camera_manager.h"
#include "minigames/pickup/car_templates.h"
#include "minigames/pickup/data_manager.h"
#include "minigames/pickup/festival_manager.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/level_builder.h"
#include "minigames/pickup/pickup_effects.h"
#include "minigames/pickup/pickup_levels.h"
#include "minigames/pickup/prefab_manager.h"
#include "minigames/pickup/ui_pick_me_up.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace PickMeUp {

namespace {

using engine::GameObject;
using engine::Vector3;
using engine::Vector4;

// Needs no level data, so it runs before the file is read and its camera and light exist even when
// loading fails.
engine::Camera* BuildView() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(PickMeUpScene::kFieldOfView);
  // The same colour as the default sky in LevelData.
  camera->backgroundColor = Vector4(0.55f, 0.8f, 0.95f, 1.f);
  camera->nearClipPlane = 1.f;
  camera->farClipPlane = 400.f;

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(55.f, 30.f, 0.f));
  return camera;
}

// The order matters: later objects take pointers or lists from earlier ones. It owns its copy of
// the levels pointer, so moving that on leaves the caller's intact.
void BuildGame(engine::Camera* camera, std::shared_ptr<const std::vector<LevelData>> levels) {
  GameObject::Create("FestivalManager")->AddComponent<FestivalManager>();
  // The run's music loop, and the SoundManager its events play through.
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kPickupMusic);
  PickupEffects::PrepareSounds();
  GameObject::Create("ObjectPooler")->AddComponent<ObjectPooler>();

  auto* templates = GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
  templates->playerPrefabs = CarTemplates::PlayerCars();
  templates->enemyCarPrefab = CarTemplates::TrafficCars();
  templates->enemyTrainPrefab = CarTemplates::Train(PickMeUpScene::kTrainCarriages);
  templates->decelerationTriggerPrefab = CarTemplates::DecelerationTrigger();
  templates->levelPrefabs = LevelBuilder::Templates(std::move(levels));
  templates->finishLineParticlePrefab.name = "FinishEffect";
  templates->finishLineParticlePrefab.build = [](GameObject& root) { PickupEffects::BuildFinishEffect(root); };

  auto* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
  // The same player cars as in the template store, so this must follow the filling of
  // playerPrefabs above.
  data->templates = templates->playerPrefabs;

  // The rig: the camera and the start view it eases into.
  GameObject* rig = GameObject::Create("CameraManager");
  GameObject* view = GameObject::Create("GameCameraTrans", rig->transform());
  // From the car to the camera: 32 up but only 15 behind, a steep view. The start position cancels
  // out of the look direction below, leaving (1.5, -32, 15 + kLookAhead).
  const Vector3 offset(-1.5f, 32.f, -15.f);
  view->transform()->SetPosition(PickMeUpScene::kPlayerStart + offset);
  // It looks past the car, so that the car drives in the lower third with the road ahead in view.
  view->transform()->SetRotation(engine::LookRotation(Vector3(0.f, 0.f, PickMeUpScene::kLookAhead) - offset));
  GameObject* carport = GameObject::Create("CarportCameraTrans", rig->transform());
  // The second view stands ahead of the car and looks back at a point 0.8 above its start, along
  // (6, -3.2, -8).
  carport->transform()->SetPosition(PickMeUpScene::kPlayerStart + Vector3(-6.f, 4.f, 8.f));
  carport->transform()->LookAt(PickMeUpScene::kPlayerStart + Vector3(0.f, 0.8f, 0.f));
  auto* cameraManager = rig->AddComponent<CameraManager>();
  cameraManager->mCamera = camera;
  cameraManager->gameCameraTrans = view->transform();
  cameraManager->gameCameraFieldView = PickMeUpScene::kFieldOfView;
  cameraManager->carportCameraTrans = carport->transform();
  cameraManager->offset = offset;
  // Comes after the camera, both views and the offset are set, since the switch concerns them.
  cameraManager->SwitchToGame(true);

  GameObject* anchor = GameObject::Create("WorldAnchor");

  engine::Canvas* canvas = engine::Canvas::CreateRoot("PickMeUpCanvas");
  UIPickMeUp* panel = minigames::BuildPanel<UIPickMeUp>(PickMeUpScene::kPanelLayout, canvas->transform());

  GameManagerDef def;
  def.worldAnchor = anchor->transform();
  def.panel = panel;
  GameObject::Create("GameManager")->AddComponent<GameManager>(def);
}

}  // namespace

void PickMeUpScene::Build(engine::SceneBuild& build) {
  engine::Ref<engine::Camera> camera = BuildView();
  std::string error;
  std::optional<std::vector<LevelData>> levels = PickupLevels::Load(&error);
  // One damaged field rejects the whole file, so no run starts with some slots absent. The return
  // keeps the build step from being registered.
  if (!levels) {
    minigames::LevelLoadFailure::Leave(error);
    return;
  }
  // Moves the slots out of the optional instead of copying them; levels must not be read after
  // this. The step's capture keeps the data alive until the templates hold their own share.
  auto shared = std::make_shared<const std::vector<LevelData>>(std::move(*levels));
  build.Step([camera, shared] { BuildGame(camera, shared); });
}

}  // namespace PickMeUp
