/*
 * Loads the road once and branches on the result: a failure leaves a bare camera and hands the
 * error to the exit path, while a success queues one build step that makes the whole race. That
 * step works from the outside in: camera rig and light, sound, the data and prefab managers, the
 * panel, and last the GameManager, which receives references to the objects made before it. The
 * same road data goes to both the camera rig and the prefab manager.
 */
#include "minigames/ballrace/ball_race_scene.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/directional_light.h"
#include "engine/ui/canvas.h"
#include "minigames/ballrace/camera_manager.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/prefab_manager.h"
#include "minigames/ballrace/race_look.h"
#include "minigames/ballrace/race_sound.h"
#include "minigames/ballrace/road_chunks.h"
#include "minigames/ballrace/ui_game_ball_race.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/panel_builder.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace GameBallRace {

namespace {

using engine::GameObject;
using engine::Vector3;

// The camera hangs behind and above the rig, looking down the road over the car.
const Vector3 kCameraOffset(0.f, 11.f, -13.5f);
// Degrees of downward tilt. From 11 units up, the view's centre line drops to the rig's height
// about 21.6 units ahead, roughly 8 units in front of the rig.
constexpr float kCameraPitch = 27.f;
constexpr float kFarClip = 600.f;

void BuildGame(const RoadChunks& road) {
  GameObject* rig = GameObject::Create("CameraRig");
  GameObject* cameraObject = GameObject::Create("Main Camera", rig->transform());
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(CameraManager::kFieldOfView);
  camera->farClipPlane = kFarClip;
  // A starting colour from level 1; CameraManager replaces it with the current level's sky once a
  // GameManager exists.
  camera->backgroundColor = road.ThemeOf(1).sky;
  cameraObject->transform()->SetLocalPosition(kCameraOffset);
  cameraObject->transform()->SetLocalEulerAngles(Vector3(kCameraPitch, 0.f, 0.f));
  auto* follow = rig->AddComponent<CameraManager>();
  follow->road = road;
  follow->view = camera;
  GameObject* wind = RaceLook::Wind(cameraObject->transform());

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(50.f, -30.f, 0.f));

  // The race's music, and the sound entry its events play through.
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kBallRaceMusic);
  PrepareRaceSounds();
  GameObject::Create("DataManager")->AddComponent<DataManager>();
  auto* prefabs = GameObject::Create("PrefabManager")->AddComponent<PrefabManager>();
  prefabs->chunkTemplates = RaceLook::ChunkTemplates(road);
  prefabs->m_roadItems = prefabs->chunkTemplates;
  prefabs->road = road;
  prefabs->m_playerControllers = RaceLook::PlayerTemplates();
  // The rivals' templates are built from a paint colour derived from the player's template: index
  // 0 passes PaintColor(1).
  prefabs->m_aIControllers = RaceLook::RivalTemplates(
      engine::CarModelBuilder::PaintColor(prefabs->PlayerTemplateIndex() + 1));
  prefabs->m_goSkidmarks = RaceLook::Skidmarks();
  prefabs->m_goEffectAddSpeed = RaceLook::BoostFlame();
  prefabs->finishLineParticlePrefab = RaceLook::FinishConfetti();

  engine::Canvas* canvas = engine::Canvas::CreateRoot("BallRaceCanvas");
  auto* panel =
      minigames::BuildPanel<UIGameBallRace>(BallRaceScene::kPanelLayout, canvas->transform());

  GameManagerDef def;
  def.percentMarker = GameObject::Create("Percent")->transform();
  def.roadParent = GameObject::Create("Road")->transform();
  def.aiParent = GameObject::Create("AI")->transform();
  def.wind = wind;
  def.panel = panel;
  // Created last because its Start asks PrefabManager for the car, road and rivals, so the
  // templates must be filled in by then. The def goes through the constructor, which sets the
  // references before Awake runs.
  GameObject::Create("GameManager")->AddComponent<GameManager>(std::move(def));
}

}  // namespace

void BallRaceScene::Build(engine::SceneBuild& build) {
  std::string error;
  std::optional<RoadChunks> road = RoadChunks::Load(&error);
  if (!road) {
    // Nothing of the race is built: the notice shows and the game goes back to the hub.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    minigames::LevelLoadFailure::Leave(error);
    return;
  }
  // The closure takes the road over by move, so the step does not depend on this function's local
  // variable.
  build.Step([road = std::move(*road)] { BuildGame(road); });
}

}  // namespace GameBallRace
