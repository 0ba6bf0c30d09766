/*
 * Builds the wheel-scale cars in code and registers them as prefabs. Register walks the model
 * range, settles each model's body type through BodyTypeOf and stores a build function under the
 * path WheelScaleGameMgr gives; BuildCar runs when that function is called and fills the root with
 * body, chassis, wheels, controller, sound, sensor and shadow. The child names and the order of
 * the wheels are relied on by the car components. AddPlayerMark is separate and adds a ring to a
 * car that already exists.
 */
#include "minigames/wheelscale/car_templates.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_engine_sound.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "minigames/wheelscale/item_collider.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace WheelScale {

namespace {

using engine::GameObject;
using engine::Vector3;

void BuildCar(GameObject& root, engine::CarBodyType type, int model) {
  const float k = CarTemplates::kModelScale;
  const engine::CarModelBuilder::Dimensions d = engine::CarModelBuilder::Of(type);
  const float radius = d.wheelRadius * k;
  const float travel = 0.35f * radius;  // spring rest length
  // The wheel colliders are attached above the resting wheel centre, leaving room for the spring.
  // With radius 10 the travel is 3.5 and the height 10 + 1.575 = 11.575.
  const float connectY = radius + 0.45f * travel;

  auto* body = root.AddComponent<engine::Rigidbody>();
  body->SetMass(CarTemplates::kMass);
  body->SetDrag(0.05f);
  body->SetAngularDrag(3.f);
  // The car faces +x: it may pitch (about z) but not roll or turn.
  body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationY);
  // Low, at the wheels' contact level: the drive pushes the car on without lifting its nose.
  body->SetCenterOfMass(Vector3(0.f, -0.3f * radius, 0.f));

  // The chassis box sits above the wheels' lowest points: what it cannot clear stops the car.
  GameObject* colliders = GameObject::Create("Colliders", root.transform());
  // Together with its parent's name this makes the path BaseCar::kChassisPath. Under another name
  // Init would find no box, and HoldAtObstacle would return without probing.
  GameObject* chassis = GameObject::Create("Body", colliders->transform());
  const float bottom = 0.8f * radius;
  const float top = d.height * k * 0.92f;
  // The box spans from bottom to top. With radius 10 and a top of 40 it runs from 8 to 40, so its
  // centre is at 24 and its height is 32.
  chassis->transform()->SetLocalPosition(Vector3(0.f, 0.5f * (bottom + top), 0.f));
  auto* box = chassis->AddComponent<engine::BoxCollider>();
  box->SetSize(Vector3(d.width * k * 0.92f, top - bottom, d.length * k * 0.9f));
  GameObject* paint = GameObject::Create("Model", chassis->transform());
  // Takes back the chassis offset, so the model's origin lies at the root's and its wheel arches
  // are not lifted with the box.
  paint->transform()->SetLocalPosition(Vector3(0.f, -0.5f * (bottom + top), 0.f));
  paint->transform()->SetLocalScale(Vector3(k));
  paint->AddComponent<engine::MeshRenderer>(
      engine::CarModelBuilder::Body(type, engine::CarModelBuilder::PaintColor(model)),
      engine::CarModelBuilder::SharedMaterial());

  // Front left, front right, rear left, rear right, matching the positions below. Colliders and
  // meshes are added in this same order, so one index means one wheel in both lists, and AICtrl
  // takes the first entry's size as the baseline for all four.
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  const Vector3 at[4] = {{-d.wheelX * k, connectY, d.axleZ * k},
                         {d.wheelX * k, connectY, d.axleZ * k},
                         {-d.wheelX * k, connectY, -d.axleZ * k},
                         {d.wheelX * k, connectY, -d.axleZ * k}};
  GameObject* wheelColliders = GameObject::Create("WheelColliders", root.transform());
  GameObject* wheelMeshes = GameObject::Create("WheelMeshes", root.transform());
  auto* vehicle = root.AddComponent<engine::WheelVehicle>();
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create(names[i], wheelColliders->transform());
    w->transform()->SetLocalPosition(at[i]);
    auto* wheel = w->AddComponent<engine::WheelCollider>();
    wheel->radius = radius;
    wheel->suspensionDistance = travel;
    wheel->suspensionStiffness = 30.f;
    wheel->dampingCompression = 4.f;
    wheel->dampingRelaxation = 3.f;
    wheel->frictionSlip = 8.f;
    wheel->rollInfluence = 0.05f;
    vehicle->wheelColliders.emplace_back(wheel);

    GameObject* m = GameObject::Create(names[i], wheelMeshes->transform());
    // Lowers the mesh from the attachment height to y = radius, so an unscaled wheel touches y =
    // 0.
    m->transform()->SetLocalPosition(at[i] - Vector3(0.f, connectY - radius, 0.f));
    m->transform()->SetLocalScale(Vector3(k));
    m->AddComponent<engine::MeshRenderer>(engine::CarModelBuilder::Wheel(type),
                                          engine::CarModelBuilder::SharedMaterial());
    vehicle->wheelMeshes.emplace_back(m->transform());
  }
  vehicle->maxSpeed = CarTemplates::kTopSpeed;
  vehicle->fullTorqueOverAllWheels = CarTemplates::kTorque;
  vehicle->tractionControl = CarTemplates::kTractionControl;
  root.AddComponent<engine::VehicleEngineSound>();

  // The sensor for the track's triggers covers the whole car, raised wheels included.
  GameObject* sensor = GameObject::Create("Sensor", root.transform());
  auto* trigger = sensor->AddComponent<engine::BoxCollider>();
  trigger->SetIsTrigger(true);
  trigger->SetSize(Vector3(d.width * k, d.height * k, d.length * k));
  // Half the height as centre puts the underside of the box at the root's origin.
  trigger->SetCenter(Vector3(0.f, 0.5f * d.height * k, 0.f));
  // CarCtrl and AICtrl look for this component among their children in Awake and hand it the car
  // it reports to.
  sensor->AddComponent<ItemCollider>();

  auto* shadow = root.AddComponent<engine::BlobShadow>();
  shadow->size = engine::Vector2(d.width + 0.6f, d.length + 0.7f) * k;
}

}  // namespace

void CarTemplates::AddPlayerMark(GameObject& car) {
  // Built on the first call and then shared by every mark. The 24 pieces stand 15 degrees apart on
  // a circle of radius 17, in alternating colours.
  static const engine::MeshPtr ring = [] {
    auto mesh = std::make_shared<engine::Mesh>();
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
      const float a = 360.f * static_cast<float>(i) / kSegments;
      const float r = glm::radians(a);
      engine::MeshBuilder::AddBox(
          *mesh,
          engine::MeshBuilder::Placement(Vector3(17.f * std::sin(r), 0.f, 17.f * std::cos(r)),
                                         Vector3(4.6f, 0.3f, 1.6f), Vector3(0.f, a + 90.f, 0.f)),
          i % 2 ? engine::Vector4(1.f, 0.85f, 0.1f, 1.f) : engine::Vector4(1.f, 1.f, 1.f, 1.f));
    }
    mesh->MarkChanged();
    return mesh;
  }();
  GameObject* mark = GameObject::Create("PlayerMark", car.transform());
  mark->transform()->SetLocalPosition(Vector3(0.f, 0.3f, 0.f));
  // Narrows the circle to an oval that suits a car's shape: 17 * 0.75 = 12.75 to each side, still
  // 17 to front and rear.
  mark->transform()->SetLocalScale(Vector3(0.75f, 1.f, 1.f));
  mark->AddComponent<engine::MeshRenderer>(ring, engine::CarModelBuilder::SharedMaterial());
}

engine::CarBodyType CarTemplates::BodyTypeOf(int model, const std::map<int, int>& bodyTypeByModel) {
  const auto it = bodyTypeByModel.find(model);
  // Models without an entry cycle through the four types: 1 to 4 give 1 to 4, and 5 gives 1 again.
  // An entry outside 1 to 4 ends up as a sedan.
  const int type = it != bodyTypeByModel.end() ? it->second : (model - 1) % 4 + 1;
  return type >= 1 && type <= 4 ? static_cast<engine::CarBodyType>(type)
                                : engine::CarBodyType::Sedan;
}

void CarTemplates::Register(const std::map<int, int>& bodyTypeByModel) {
  for (int model = kFirstModel; model <= kLastModel; ++model) {
    const std::string path = WheelScaleGameMgr::CarPath(model);
    // A prefab already registered under the path is kept, so calling Register again changes
    // nothing for it, even with another map.
    if (engine::PrefabRegistry::Contains(path)) continue;
    const engine::CarBodyType type = BodyTypeOf(model, bodyTypeByModel);
    engine::Prefab prefab;
    // The part after the last slash; a path without a slash is used whole, because npos + 1 wraps
    // to 0.
    prefab.name = path.substr(path.rfind('/') + 1);
    // Both values are captured by copy, since the function runs after this loop's variables are
    // gone.
    prefab.build = [type, model](GameObject& root) { BuildCar(root, type, model); };
    engine::PrefabRegistry::Register(path, std::move(prefab));
  }
}

}  // namespace WheelScale
