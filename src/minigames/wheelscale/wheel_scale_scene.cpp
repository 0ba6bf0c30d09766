/*
 * Assembles the race scene in code: the view first, then floor pieces, car templates and scenery,
 * and last a build step for the lanes, panel and manager. If the floor pieces fail to load, the
 * build stops after the view. The helpers' results meet in a WheelScaleGameMgrDef, which is filled
 * completely before the manager takes it. Both lane roots sit at world x 0 and face +x, so a
 * lane-local z equals a world x; platform, start line and spawn points rely on that.
 */
#include "minigames/wheelscale/wheel_scale_scene.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/particle_system.h"
#include "engine/render/track_props.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "minigames/common/follow_camera_crl.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/panel_builder.h"
#include "minigames/wheelscale/car_templates.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/jam_hint.h"
#include "minigames/wheelscale/touch_area.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "minigames/wheelscale/wheel_scale_rules.h"
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace WheelScale {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

// Half the lane's width with the floor scale already applied, so platform, kerbs and walls line up
// with floors scaled by the same factor.
constexpr float kLaneHalf = FloorPieces::kLaneHalfWidth * WheelScaleGameMgr::kFloorScale;
// Lane-local z of the start platform's two ends.
constexpr float kPlatformBack = -300.f;
// How far past the end piece of the longest race the lane walls reach.
constexpr float kLaneEnd =
    WheelScaleRules::kFloorSpacing * 6.f + WheelScaleRules::kFirstFloorZ + 1000.f;

Vector3 BornPoint(int lane) {
  return Vector3(WheelScaleScene::kBornX, WheelScaleScene::kBornY, WheelScaleScene::kLaneZ[lane]);
}

engine::Transform* BuildView() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetFieldOfView(WheelScaleScene::kFieldOfView);
  // Each level of the rotation under a sky of its own.
  static const Vector4 kSkies[] = {{0.47f, 0.76f, 0.98f, 1.f},
                                   {0.55f, 0.82f, 0.95f, 1.f},
                                   {0.98f, 0.78f, 0.62f, 1.f},
                                   {0.62f, 0.7f, 0.98f, 1.f}};
  const int level = minigames::MiniGameHost::Get().Level();
  // A negative level counts as 0, since a negative remainder cast to size_t would index far
  // outside the array. Level 5 gives 5 % 4 = 1, the second sky.
  camera->backgroundColor = kSkies[static_cast<size_t>(std::max(level, 0) % 4)];
  camera->nearClipPlane = 1.f;
  camera->farClipPlane = 3000.f;
  // The offset's z of 22.5 cancels the player lane's -22.5, so the camera starts midway between
  // the lanes, at (40, 79, 0). Moving the lanes means changing the offset too.
  cameraObject->transform()->SetPosition(BornPoint(WheelScaleScene::kPlayerLane) +
                                         WheelScaleScene::kCameraOffset);
  cameraObject->transform()->SetEulerAngles(Vector3(WheelScaleScene::kCameraPitch, 90.f, 0.f));
  cameraObject->AddComponent<FollowCameraCrl>();

  GameObject* sun = GameObject::Create("Directional Light");
  auto* light = sun->AddComponent<engine::DirectionalLight>();
  light->ambientColor = Vector4(0.58f, 0.6f, 0.68f, 1.f);
  sun->transform()->SetEulerAngles(Vector3(50.f, 60.f, 0.f));
  return cameraObject->transform();
}

// Grass far below the raised lanes, trees along both sides, and the start gantry.
void BuildScenery() {
  // kLaneEnd is 6 * 1000 + 440 + 1000 = 7440, so the scenery is laid out for a race of six floors,
  // whatever the level has.
  const float length = kLaneEnd;
  auto ground =
      engine::TrackProps::Grass(length * 0.6f, 40.f, false, Vector3(length * 0.45f, -60.f, 0.f));
  engine::TrackProps::Place("Ground", ground);
  auto props = std::make_shared<engine::Mesh>();
  for (float x = -200.f; x < length; x += 90.f) {
    // A repeatable sideways shift instead of a random one: x = 160 has remainder 6 and moves the
    // trees 36 units outwards, while a negative x has a negative remainder and moves them inwards,
    // by 24 at x = -200.
    const float wobble = static_cast<float>(static_cast<int>(x) % 7) * 6.f;
    engine::TrackProps::AddTree(*props, Vector3(x, -60.f, 90.f + wobble), 16.f);
    engine::TrackProps::AddTree(*props, Vector3(x + 45.f, -60.f, -95.f - wobble), 15.f);
    engine::TrackProps::AddBush(*props, Vector3(x + 20.f, -60.f, 70.f), 10.f);
    engine::TrackProps::AddBush(*props, Vector3(x + 65.f, -60.f, -75.f), 9.f);
  }
  // Pillars under the lanes every 250 units.
  for (float x = 0.f; x < length; x += 250.f) {
    for (float z : WheelScaleScene::kLaneZ) {
      // Centred at y -35 and 50 high, a pillar spans -60 to -10: from the grass up to the
      // underside of the start platform.
      MeshBuilder::AddBox(*props,
                          MeshBuilder::Placement(Vector3(x, -35.f, z), Vector3(6.f, 50.f, 6.f)),
                          Vector4(0.78f, 0.8f, 0.86f, 1.f));
    }
  }
  // The gantry stands 40 units ahead of the cars. Its width is twice the outer edge of lane 0 plus
  // a margin of 2, which covers both lanes only because they lie symmetrically about z 0.
  engine::TrackProps::AddGantry(
      *props,
      engine::TrackProps::FrameAlong(Vector3(WheelScaleScene::kBornX + 40.f, 0.f, 0.f),
                                     Vector3(0.f, 0.f, 1.f)),
      2.f * (WheelScaleScene::kLaneZ[0] + kLaneHalf + 2.f));
  props->MarkChanged();
  engine::TrackProps::Place("Scenery", props);
}

// A lane: its root (facing +x), its start platform and the walls that keep a car in it.
engine::Transform* BuildLane(int lane) {
  GameObject* root = GameObject::Create(lane == 0 ? "Lane1" : "Lane2");
  root->transform()->SetPosition(Vector3(0.f, 0.f, WheelScaleScene::kLaneZ[lane]));
  root->transform()->SetEulerAngles(Vector3(0.f, 90.f, 0.f));

  // 440 - (-300) = 740 long and centred at local z 70, so the platform ends at kFirstFloorZ, the
  // position of floor 0.
  const float platformLength = WheelScaleRules::kFirstFloorZ - kPlatformBack;
  auto look = std::make_shared<engine::Mesh>();
  MeshBuilder::AddBox(
      *look,
      MeshBuilder::Placement(Vector3(0.f, -5.f, kPlatformBack + platformLength * 0.5f),
                             Vector3(2.f * kLaneHalf, 10.f, platformLength)),
      Vector4(0.36f, 0.38f, 0.45f, 1.f));
  // Start line in checks just ahead of the cars.
  for (int i = 0; i < 8; ++i) {
    // Eight tiles, each a quarter of the half width, fill the lane from edge to edge: their
    // centres run from -0.875 to 0.875 of kLaneHalf.
    const float x = -kLaneHalf + (static_cast<float>(i) + 0.5f) * kLaneHalf / 4.f;
    MeshBuilder::AddBox(*look,
                        MeshBuilder::Placement(Vector3(x, 0.05f, WheelScaleScene::kBornX + 30.f),
                                               Vector3(kLaneHalf / 4.f, 0.1f, 6.f)),
                        i % 2 ? Vector4(1.f) : Vector4(0.12f, 0.12f, 0.15f, 1.f));
  }
  for (float z = kPlatformBack; z < WheelScaleRules::kFirstFloorZ; z += 40.f) {
    // Kerb colour goes by segment number: z = -300 is segment 0 and white, z = -260 is segment 1
    // and red.
    const Vector4 c = static_cast<int>((z - kPlatformBack) / 40.f) % 2
                          ? Vector4(0.95f, 0.2f, 0.2f, 1.f)
                          : Vector4(1.f);
    for (int side = -1; side <= 1; side += 2) {
      MeshBuilder::AddBox(*look,
                          MeshBuilder::Placement(
                              Vector3(static_cast<float>(side) * (kLaneHalf - 1.f), 0.3f, z + 20.f),
                              Vector3(2.f, 0.8f, 40.f)),
                          c);
    }
  }
  look->MarkChanged();
  engine::TrackProps::Place("StartPlatform", look, root->transform());
  GameObject* slab = GameObject::Create("PlatformCollider", root->transform());
  // Same centre and size as the drawn platform, which puts the solid surface at y 0 where the
  // player sees it; change the two together.
  slab->transform()->SetLocalPosition(Vector3(0.f, -5.f, kPlatformBack + platformLength * 0.5f));
  slab->AddComponent<engine::BoxCollider>()->SetSize(
      Vector3(2.f * kLaneHalf, 10.f, platformLength));
  for (int side = -1; side <= 1; side += 2) {
    GameObject* wall = GameObject::Create("LaneWall", root->transform());
    // The walls are colliders without a mesh. At 4 thick and centred 2 outside the edge, their
    // inner face lies exactly at kLaneHalf; they span y -40 to 80 and run from the platform's back
    // to 7440.
    wall->transform()->SetLocalPosition(Vector3(static_cast<float>(side) * (kLaneHalf + 2.f), 20.f,
                                                kPlatformBack + (kLaneEnd - kPlatformBack) * 0.5f));
    wall->AddComponent<engine::BoxCollider>()->SetSize(
        Vector3(4.f, 120.f, kLaneEnd - kPlatformBack));
  }
  return root->transform();
}

engine::Transform* BuildCrown() {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector4 gold(1.f, 0.8f, 0.15f, 1.f), jewel(0.95f, 0.2f, 0.35f, 1.f);
  MeshBuilder::AddCylinder(
      *mesh, MeshBuilder::Placement(Vector3(0.f, 0.2f, 0.f), Vector3(1.2f, 0.4f, 1.2f)), gold, 12);
  // Spikes stand at 0, 72, 144, 216 and 288 degrees on a circle of radius 0.5, each with a jewel
  // above it at the same angle.
  for (int i = 0; i < 5; ++i) {
    const float a = glm::radians(72.f * static_cast<float>(i));
    MeshBuilder::AddCone(
        *mesh,
        MeshBuilder::Placement(Vector3(0.5f * std::sin(a), 0.75f, 0.5f * std::cos(a)),
                               Vector3(0.35f, 0.7f, 0.35f)),
        gold, 6);
    MeshBuilder::AddSphere(
        *mesh,
        MeshBuilder::Placement(Vector3(0.5f * std::sin(a), 1.15f, 0.5f * std::cos(a)),
                               Vector3(0.18f)),
        jewel, 4, 6, true);
  }
  mesh->MarkChanged();
  GameObject* crown = engine::TrackProps::Place("Crown", mesh);
  crown->SetActive(false);
  return crown->transform();
}

// Confetti in front of the camera when the player takes the end wall first.
GameObject* BuildWinEffect(engine::Transform* camera) {
  GameObject* fx = GameObject::Create("WinFx", camera);
  fx->transform()->SetLocalPosition(Vector3(0.f, 12.f, 60.f));
  fx->transform()->SetLocalEulerAngles(Vector3(-90.f, 0.f, 0.f));
  // Inactive before its particles are added: they play when the win switches it on.
  fx->SetActive(false);
  auto* particles = fx->AddComponent<engine::ParticleSystem>();
  particles->duration = 2.f;
  particles->looping = false;
  particles->playOnAwake = true;
  // The camera races on: the confetti goes with it.
  particles->worldSpace = false;
  particles->shape = engine::ParticleSystem::Shape::Sphere;
  particles->radius = 4.f;
  particles->startLifetime = {1.2f, 2.f};
  particles->startSpeed = {18.f, 32.f};
  particles->startSize = {1.6f, 3.f};
  particles->startSpin = {-6.f, 6.f};
  particles->startColor = Vector4(1.f, 0.85f, 0.2f, 1.f);
  particles->endColor = Vector4(1.f, 0.35f, 0.6f, 0.f);
  particles->gravity = 30.f;
  // 80 pieces at the start and 60 more after 0.4 seconds; with lifetimes of up to 2 seconds the
  // last one is gone about 2.4 seconds after the effect begins.
  particles->bursts = {{0.f, 80}, {0.4f, 60}};
  return fx;
}

std::map<int, int> BodyTypesFromTable() {
  std::map<int, int> types;
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  for (const int model : host.TableCarModels()) {
    // Models of 0 or below are left out, and a model listed twice still has one entry.
    if (model > 0) types[model] = host.BodyTypeOfModel(model);
  }
  return types;
}

void BuildGame(const FloorPieces& floors, engine::Transform* camera) {
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kWheelScaleMusic);

  engine::Canvas* canvas = engine::Canvas::CreateRoot("WheelScaleCanvas");
  WheelScaleUIMgr* panel =
      minigames::BuildPanel<WheelScaleUIMgr>(WheelScaleScene::kPanelLayout, canvas->transform());
  // The area is optional: a layout without it still builds, but gets neither component.
  if (engine::Transform* area = panel->transform()->Find("TouchArea")) {
    area->gameObject()->AddComponent<TouchArea>();
    // A press on the drag area is game input, not a press on the panel.
    area->gameObject()->AddComponent<minigames::PlayField>();
  }

  WheelScaleGameMgrDef def;
  def.txtScaleParam = panel->scaleText();
  def.crownTrm = BuildCrown();
  def.floorPrefabs = floors.Prefabs();
  def.endFloorPrefab = FloorPieces::MakePrefab(floors.end);
  // The order matters: index 0 becomes the AI's lane and index 1 the player's, matching kAILane
  // and kPlayerLane.
  for (int lane = 0; lane < 2; ++lane) def.floorParnetTrm.emplace_back(BuildLane(lane));
  GameObject* playerBorn = GameObject::Create("PlayerBorn");
  playerBorn->transform()->SetPosition(BornPoint(WheelScaleScene::kPlayerLane));
  playerBorn->transform()->SetEulerAngles(Vector3(0.f, 90.f, 0.f));
  GameObject* aiBorn = GameObject::Create("AIBorn");
  aiBorn->transform()->SetPosition(BornPoint(WheelScaleScene::kAILane));
  aiBorn->transform()->SetEulerAngles(Vector3(0.f, 90.f, 0.f));
  def.playerBornTrm = playerBorn->transform();
  def.aiBornTrm = aiBorn->transform();
  def.winFbxPrefab = BuildWinEffect(camera);
  def.gravity = Vector3(0.f, WheelScaleScene::kGravity, 0.f);
  GameObject* manager = GameObject::Create("WheelScaleGameMgr");
  // The definition is moved into the manager, so def must not be read after this line.
  manager->AddComponent<WheelScaleGameMgr>(std::move(def));
  manager->AddComponent<JamHint>();
}

}  // namespace

void WheelScaleScene::Build(engine::SceneBuild& build) {
  engine::Ref<engine::Transform> camera = BuildView();
  std::string error;
  std::optional<FloorPieces> floors = FloorPieces::Load(&error);
  if (!floors) {
    // Only the camera and the light have been built at this point, and nothing that needs the
    // pieces has started.
    minigames::LevelLoadFailure::Leave(error);
    return;
  }
  CarTemplates::Register(BodyTypesFromTable());
  BuildScenery();
  // The step's lambda shares ownership of the pieces, so they stay alive after Build returns, and
  // copying the lambda does not copy them.
  auto shared = std::make_shared<FloorPieces>(std::move(*floors));
  build.Step([shared, camera] { BuildGame(*shared, camera); });
}

}  // namespace WheelScale
