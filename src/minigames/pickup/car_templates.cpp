/*
 * Describes the pick-up run's vehicles as prefabs that are assembled from code. A template holds a
 * name and a build function, and nothing exists in the scene until that function runs on a root
 * object. The build functions share small helpers that merge simple shapes into one mesh, hang it
 * under the root as a named child, and add the kinematic trigger body. Parts come first and the
 * driving component follows, since its references to the follower, skid marks and lamps are filled
 * in here. Tags and child names come mostly from the driving classes' own constants, because other
 * code finds the parts by them.
 */
#include "minigames/pickup/car_templates.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources/assets.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/wheel_skidmarks.h"
#include "minigames/pickup/ai_trigger.h"
#include "minigames/pickup/enemy_audio.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/player_controller.h"

namespace PickMeUp {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

constexpr float kCarLength = 4.4f;
// TrainLength() and the build function in Train() both work from these three lengths. Change them
// here only, so that the promised length and the built train stay equal.
constexpr float kEngineLength = 8.f;
constexpr float kCarriageLength = 7.f;
constexpr float kCarriageGap = 0.6f;

// Made on the first call and then shared by the lamps of all cars, so a change to this material
// shows on every one of them.
engine::MaterialPtr UnlitMaterial() {
  static engine::MaterialPtr m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
  return m;
}

// One shared instance again, used for lamp glows, road rings and the rival's flag. Their colour
// and transparency come from the mesh colours, not from the material.
engine::MaterialPtr GlowMaterial() {
  static engine::MaterialPtr m = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent"));
  return m;
}

// An oval ring flat on the road around a car, in `color`.
engine::MeshPtr GroundRing(const Vector4& color) {
  auto ring = std::make_shared<engine::Mesh>();
  const int n = 24;
  // Each of the 24 steps covers 15 degrees and adds one quad between the inner oval and the same
  // points scaled by 1.18. The inner half axes of 2.4 across and 3.2 along become about 2.83 and
  // 3.78.
  for (int i = 0; i < n; ++i) {
    const float a0 = 6.2832f * static_cast<float>(i) / n, a1 = 6.2832f * static_cast<float>(i + 1) / n;
    const Vector3 in0(std::cos(a0) * 2.4f, 0.05f, std::sin(a0) * 3.2f), in1(std::cos(a1) * 2.4f, 0.05f, std::sin(a1) * 3.2f);
    MeshBuilder::AddQuad(*ring, in0, in0 * 1.18f, in1 * 1.18f, in1, color);
  }
  ring->MarkChanged();
  return ring;
}

// Adds a child that carries just a renderer, with its transform left at the parent's origin, so
// the mesh must be laid out in the parent's coordinates. The child is returned for callers that
// need to move it, hide it or hang more under it.
GameObject* Part(const char* name, GameObject& parent, engine::MeshPtr mesh, engine::MaterialPtr material) {
  GameObject* part = GameObject::Create(name, parent.transform());
  part->AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
  return part;
}

// Two lamps at the car's rear (brake lights) or front (headlights), with a soft glow.
GameObject* Lamps(GameObject& root, const char* name, const engine::CarModelBuilder::Dimensions& d,
                  bool front) {
  auto lamps = std::make_shared<engine::Mesh>();
  auto glow = std::make_shared<engine::Mesh>();
  // The centre lies 0.02 beyond the bumper, so that the lamp boxes, 0.1 deep, stick out of the
  // body by 0.07. For a car 4 long that is z = 2.02 in front and -2.02 at the rear.
  const float z = front ? d.length * 0.5f + 0.02f : -d.length * 0.5f - 0.02f;
  const Vector4 colour = front ? Vector4(1.f, 0.97f, 0.78f, 1.f) : Vector4(1.f, 0.12f, 0.1f, 1.f);
  for (float side : {-1.f, 1.f}) {
    MeshBuilder::AddBox(*lamps, MeshBuilder::Placement({side * d.width * 0.33f, 0.75f, z}, {0.42f, 0.2f, 0.1f}), colour);
  }
  if (front) {
    // Beams on the road ahead: a bright fan fading forward.
    const float y = 0.06f;
    // The fan lies just above the road to avoid flickering against it. It widens from 0.9 car
    // widths at the bumper to 2.2 car widths 9 units ahead.
    MeshBuilder::AddQuad(*glow, {-d.width * 0.45f, y, z}, {-d.width * 1.1f, y, z + 9.f}, {d.width * 1.1f, y, z + 9.f},
                         {d.width * 0.45f, y, z}, Vector4(1.f, 0.95f, 0.7f, 0.28f));
  } else {
    MeshBuilder::AddQuad(*glow, {-d.width * 0.5f, 0.05f, z}, {-d.width * 0.6f, 0.05f, z - 1.6f},
                         {d.width * 0.6f, 0.05f, z - 1.6f}, {d.width * 0.5f, 0.05f, z}, Vector4(1.f, 0.15f, 0.1f, 0.35f));
  }
  lamps->MarkChanged();
  glow->MarkChanged();
  GameObject* anchor = Part(name, root, lamps, UnlitMaterial());
  // The glow hangs under the lamps, so switching the returned object turns both on or off. It
  // starts dark; EnemyCar::Start(), for one, lights a traffic car's headlights at night.
  Part("Glow", *anchor, glow, GlowMaterial());
  anchor->SetActive(false);
  return anchor;
}

// A gold crown floating over the leader.
GameObject* Crown(GameObject& root) {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector4 gold{1.f, 0.82f, 0.12f, 1.f};
  MeshBuilder::AddCylinder(*mesh, MeshBuilder::Placement({0, 0, 0}, {1.2f, 0.35f, 1.2f}), gold, 12);
  // Five spikes stand 72 degrees apart on a circle of radius 0.5, each with a small ball at its
  // tip.
  for (int i = 0; i < 5; ++i) {
    const float a = 6.2832f * static_cast<float>(i) / 5.f;
    MeshBuilder::AddCone(*mesh, MeshBuilder::Placement({0.5f * std::cos(a), 0.4f, 0.5f * std::sin(a)}, {0.34f, 0.5f, 0.34f}),
                         gold, 6);
    MeshBuilder::AddSphere(*mesh, MeshBuilder::Placement({0.5f * std::cos(a), 0.7f, 0.5f * std::sin(a)}, Vector3(0.16f)),
                           {1.f, 0.3f, 0.35f, 1.f}, 4, 6, true);
  }
  mesh->MarkChanged();
  GameObject* crown = Part(PlayerController::kCrownChild, root, mesh, engine::CarModelBuilder::SharedMaterial());
  crown->transform()->SetLocalPosition({0.f, 3.4f, 0.f});
  // Hidden from the start, so a car shows no crown until something activates this child.
  crown->SetActive(false);
  return crown;
}

// The body is kinematic because the car is moved along a path, not by forces. The box is a
// trigger, so a contact is reported to the components and pushes neither car. The box is raised by
// half its height because the car's origin is at road level.
void DrivenBody(GameObject& root, const engine::CarModelBuilder::Dimensions& d) {
  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetMass(1.2f);
  auto* box = root.AddComponent<engine::BoxCollider>();
  box->SetSize({d.width, d.height, d.length});
  box->SetCenter({0.f, d.height * 0.5f, 0.f});
  box->SetIsTrigger(true);
}

}  // namespace

std::vector<engine::CarBodyType> CarTemplates::HubModels() {
  std::vector<engine::CarBodyType> models;
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  for (const int model : host.TableCarModels()) {
    // Numbers below 1 have no slot, since model n is stored at index n - 1.
    if (model < 1) continue;
    // The list grows to the highest number seen, so the table may be in any order. With models 3
    // and then 1, it becomes three sedans, then slots 2 and 0 are filled, and slot 1 stays a
    // sedan. A repeated number overwrites its own slot.
    if (models.size() < static_cast<size_t>(model)) models.resize(static_cast<size_t>(model), engine::CarBodyType::Sedan);
    models[static_cast<size_t>(model - 1)] = static_cast<engine::CarBodyType>(host.BodyTypeOfModel(model));
  }
  if (models.empty()) models.push_back(engine::CarBodyType::Sedan);
  return models;
}

std::vector<PlayerData> CarTemplates::PlayerCars() {
  std::vector<PlayerData> cars;
  const std::vector<engine::CarBodyType> models = HubModels();
  for (size_t i = 0; i < models.size(); ++i) {
    PlayerData data;
    char id[8];
    // Ids count from 1 and are padded to three digits, so index 0 gives "001" and index 11 gives
    // "012". The same number picks the paint.
    std::snprintf(id, sizeof id, "%03d", static_cast<int>(i + 1));
    data.id = id;
    // Only the first car starts unlocked. As HubModels() is never empty, there is at least this
    // one to drive.
    data.unlocked = i == 0;
    data.prefab = PlayerCar(models[i], engine::CarModelBuilder::PaintColor(static_cast<int>(i + 1)));
    // Replaces the common name set by PlayerCar(), so that each model's prefab has a name of its
    // own, such as "PickupCar001".
    data.prefab.name = std::string("PickupCar") + id;
    cars.push_back(std::move(data));
  }
  return cars;
}

engine::Prefab CarTemplates::PlayerCar(engine::CarBodyType type, const Vector4& paint) {
  engine::Prefab prefab;
  prefab.name = "PickupCar";
  // Type and paint are captured by value, because the function runs after this call has returned
  // and may run many times.
  prefab.build = [type, paint](GameObject& root) {
    const auto d = engine::CarModelBuilder::Of(type);
    root.SetTag(PlayerController::kTag);
    root.SetLayer(engine::LayerMask::NameToLayer("Player"));
    // The body's meshes get a named child of their own. LightUp() searches only below it, so
    // lamps, crown and marker keep their materials.
    GameObject* meshes = GameObject::Create(PlayerController::kMeshesName, root.transform());
    engine::CarModelBuilder::Build(*meshes, type, paint);
    DrivenBody(root, d);
    auto* follower = root.AddComponent<engine::PathFollower>();
    // The car stands still until something gives the follower a speed.
    follower->SetSpeed(0.f);
    auto* skids = root.AddComponent<WheelSkidmarks>();
    for (float side : {-1.f, 1.f}) {
      GameObject* wheel = GameObject::Create("Skidmark", root.transform());
      // The trails start at the rear wheels, hence the negative axle offset, and slightly above
      // the road so that the marks are not lost in it.
      wheel->transform()->SetLocalPosition({side * d.wheelX, 0.04f, -d.axleZ});
      auto* trail = wheel->AddComponent<engine::TrailRenderer>();
      trail->alignment = engine::TrailRenderer::Alignment::Ground;
      trail->time = 1.6f;
      trail->startWidth = trail->endWidth = 0.42f;
      // Fully transparent at first: the marks appear only once the alpha is raised.
      trail->alpha = 0.f;
      skids->wheelSkidmarks.push_back(trail);
    }
    auto* player = root.AddComponent<PlayerController>();
    player->mSplineController = follower;
    player->wheelSkidmarks = skids;
    player->lightAnchor = Lamps(root, "BrakeLights", d, false);
    player->lightFrontAnchor = Lamps(root, "HeadLights", d, true);
    Crown(root);
    // A bright ring on the road under the player's car: the one car to watch, day or night.
    Part("Marker", root, GroundRing(Vector4(1.f, 0.92f, 0.3f, 0.75f)), GlowMaterial());
  };
  return prefab;
}

void CarTemplates::MarkRival(GameObject& car) {
  // A car that already has its marker is left as it is, so a second call does not stack another
  // ring and flag on it.
  if (car.transform()->Find("RivalMarker")) return;
  GameObject* marker = Part("RivalMarker", car, GroundRing(Vector4(1.f, 0.15f, 0.2f, 0.8f)), GlowMaterial());
  auto flag = std::make_shared<engine::Mesh>();
  // Turned by 180 degrees about x, the four-sided cone points down at the car's roof. It hangs
  // under the ring's object, so both can be hidden or removed together.
  MeshBuilder::AddCone(*flag, MeshBuilder::Placement({0.f, 3.6f, 0.f}, {1.1f, 1.f, 1.1f}, {180.f, 0.f, 0.f}),
                       Vector4(1.f, 0.12f, 0.18f, 1.f), 4);
  flag->MarkChanged();
  Part("Flag", *marker, flag, GlowMaterial());
}

void CarTemplates::LightUp(GameObject& car, bool night) {
  static engine::MaterialPtr unlit = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Color"));
  engine::Transform* meshes = car.transform()->Find(PlayerController::kMeshesName);
  // A car without the named mesh child is left unchanged.
  if (!meshes) return;
  for (engine::MeshRenderer* r : meshes->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
    // Sets the material in both cases, so the same car can be switched back by day. The shared
    // material itself is never altered, which would affect other cars.
    r->sharedMaterial = night ? unlit : engine::CarModelBuilder::SharedMaterial();
  }
}

engine::Prefab CarTemplates::TrafficCar(engine::CarBodyType type, const Vector4& paint) {
  engine::Prefab prefab;
  prefab.name = "TrafficCar";
  prefab.build = [type, paint](GameObject& root) {
    const auto d = engine::CarModelBuilder::Of(type);
    root.SetTag(EnemyCar::kTag);
    GameObject* mesh = GameObject::Create(EnemyCar::kMeshChild, root.transform());
    engine::CarModelBuilder::Build(*mesh, type, paint);
    DrivenBody(root, d);
    auto* follower = root.AddComponent<engine::PathFollower>();
    // The sensor is a body of its own, so that what it senses never reaches the car's own
    // contact handler (a car ahead is not a crash).
    GameObject* sensor = GameObject::Create(PrefabManager::kAITriggerChild, root.transform());
    // The box is 4 long and centred 2.5 beyond the front bumper, so it covers the road from 0.5 to
    // 4.5 units ahead. The gap keeps it clear of the car's own box.
    sensor->transform()->SetLocalPosition({0.f, d.height * 0.5f, d.length * 0.5f + 2.5f});
    auto* sensorBody = sensor->AddComponent<engine::Rigidbody>();
    sensorBody->SetIsKinematic(true);
    auto* sensorBox = sensor->AddComponent<engine::BoxCollider>();
    // Narrower than the car, so that it senses what is in its path rather than what is beside it.
    sensorBox->SetSize({d.width * 0.8f, d.height, 4.f});
    sensorBox->SetIsTrigger(true);
    sensor->AddComponent<AITrigger>();
    auto* car = root.AddComponent<EnemyCar>();
    car->mSplineController = follower;
    car->lightFront = Lamps(root, "HeadLights", d, true);
    root.AddComponent<EnemyAudio>();
  };
  return prefab;
}

std::vector<engine::Prefab> CarTemplates::TrafficCars() {
  // Warm, plainer colours than the player's paint, so that hazards read as hazards.
  return {
      TrafficCar(engine::CarBodyType::Sedan, {0.86f, 0.32f, 0.22f, 1.f}),
      TrafficCar(engine::CarBodyType::MPV, {0.95f, 0.6f, 0.2f, 1.f}),
      TrafficCar(engine::CarBodyType::SUV, {0.92f, 0.9f, 0.86f, 1.f}),
      TrafficCar(engine::CarBodyType::Sedan, {0.62f, 0.24f, 0.42f, 1.f}),
      TrafficCar(engine::CarBodyType::MPV, {0.98f, 0.82f, 0.3f, 1.f}),
  };
}

// Each carriage brings one gap with it, the one in front of it. Two carriages give 8 + 2 * 7.6 =
// 23.2, and none gives the engine's 8.
float CarTemplates::TrainLength(int cars) {
  return kEngineLength + static_cast<float>(cars) * (kCarriageLength + kCarriageGap);
}

engine::Prefab CarTemplates::Train(int cars) {
  engine::Prefab prefab;
  prefab.name = "Train";
  prefab.build = [cars](GameObject& root) {
    root.SetTag(EnemyTrain::kTag);
    auto mesh = std::make_shared<engine::Mesh>();
    const Vector4 red{0.86f, 0.18f, 0.16f, 1.f}, yellow{1.f, 0.8f, 0.15f, 1.f}, dark{0.18f, 0.2f, 0.24f, 1.f};
    const Vector4 body{0.32f, 0.52f, 0.78f, 1.f}, window{0.78f, 0.9f, 0.98f, 1.f}, roof{0.85f, 0.86f, 0.9f, 1.f};
    // The engine: front at z = 0.
    const float w = 3.f;
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 1.9f, -kEngineLength * 0.5f}, {w, 2.8f, kEngineLength}), red);
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 1.4f, -0.1f}, {w + 0.05f, 0.5f, 0.3f}), yellow);
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 2.6f, -0.05f}, {w * 0.8f, 0.9f, 0.2f}), window);
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 3.45f, -kEngineLength * 0.5f}, {w * 0.9f, 0.3f, kEngineLength * 0.9f}), dark);
    // z is the front of the next carriage. It moves back by a carriage and a gap on each pass.
    float z = -kEngineLength - kCarriageGap;
    for (int i = 0; i < cars; ++i) {
      const float c = z - kCarriageLength * 0.5f;
      MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 1.8f, c}, {w, 2.6f, kCarriageLength}), body);
      MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 3.2f, c}, {w * 0.92f, 0.25f, kCarriageLength * 0.96f}), roof);
      for (int k = 0; k < 3; ++k) {
        // Windows sit at -2.1, 0 and 2.1 from the carriage's centre. Each box is 0.06 wider than
        // the body and passes right through it, so one box shows as a window on both sides.
        const float wz = c + (static_cast<float>(k) - 1.f) * 2.1f;
        MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 2.2f, wz}, {w + 0.06f, 0.8f, 1.4f}), window);
      }
      MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 1.f, c}, {w + 0.06f, 0.25f, kCarriageLength}), yellow);
      z -= kCarriageLength + kCarriageGap;
    }
    // The loop ends one gap behind the last carriage, and that gap is taken off again. With two
    // carriages z is -23.8 and the length 23.2, equal to TrainLength(2).
    const float length = -z - kCarriageGap;
    // One underframe runs the whole length and visibly joins the carriages across the gaps.
    MeshBuilder::AddBox(*mesh, MeshBuilder::Placement({0, 0.45f, -length * 0.5f}, {w * 0.8f, 0.5f, length}), dark);
    mesh->MarkChanged();
    Part("Mesh", root, mesh, engine::CarModelBuilder::SharedMaterial());
    GameObject* shadowObject = GameObject::Create("Shadow", root.transform());
    shadowObject->transform()->SetLocalPosition({0.f, 0.f, -length * 0.5f});
    shadowObject->AddComponent<engine::BlobShadow>()->size = {w + 1.2f, length + 1.f};
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetMass(40.f);
    auto* box = root.AddComponent<engine::BoxCollider>();
    // A single box covers engine, carriages and the gaps between them, so a car cannot slip
    // through between two carriages. Its centre lies half a length back because the origin is at
    // the train's nose.
    box->SetSize({w, 3.4f, length});
    box->SetCenter({0.f, 1.9f, -length * 0.5f});
    box->SetIsTrigger(true);
    root.AddComponent<EnemyTrain>();
  };
  return prefab;
}

engine::Prefab CarTemplates::DecelerationTrigger() {
  engine::Prefab prefab;
  prefab.name = "Deceleration";
  prefab.build = [](GameObject& root) {
    root.SetTag("Deceleration");
    // The zone has no renderer and so is invisible; other code can know it only by its tag. It is
    // 4 wide, 3 high and 1 deep, and stands on the road.
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetSize({4.f, 3.f, 1.f});
    box->SetCenter({0.f, 1.5f, 0.f});
    box->SetIsTrigger(true);
  };
  return prefab;
}

}  // namespace PickMeUp
