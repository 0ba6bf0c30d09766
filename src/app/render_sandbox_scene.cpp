/*
 * Builds a test scene in code: camera, sun, road, scenery, lapping cars and confetti, then a
 * canvas read from a layout file. TrackPoint in the header is the one source of the track's shape:
 * the road mesh, the cars' first places and SandboxLapper sample it, so a change there moves them
 * together. The car prefabs must be registered before Build, which finds them by path; RunGame
 * does so on each launch.
 */
#include "app/render_sandbox_scene.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/road_mesh_builder.h"
#include "engine/render/track_props.h"
#include "engine/render/trail_renderer.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layout.h"

namespace app {
namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

constexpr float kPi = 3.14159265358979f;

// Drives a car round the sandbox track at a steady speed, nose along the road.
class SandboxLapper : public engine::Component {
 public:
  float share = 0.f;   // position as a share of the lap
  float speed = 0.01f;  // laps per second

  void Start() override { Place(); }
  void Update() override {
    share += speed * engine::Time::deltaTime();
    // Keeps the share in 0..1 whatever the step: 1.004 becomes 0.004, and with a negative speed
    // -0.25 becomes 0.75.
    share -= std::floor(share);
    Place();
  }

 private:
  // Takes the heading from a second point 0.002 of a lap further on, about 0.2 units on this
  // 98.3-unit track. TrackPoint wraps its argument, so the look-ahead also works across the start
  // line.
  void Place() {
    Vector3 here = RenderSandboxScene::TrackPoint(share);
    Vector3 ahead = RenderSandboxScene::TrackPoint(share + 0.002f);
    transform()->SetPositionAndRotation(here, engine::LookRotation(ahead - here));
  }
};

void BuildWorld() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->SetFieldOfView(RenderSandboxScene::kFieldOfView);
  cam->backgroundColor = Vector4(0.55f, 0.8f, 0.95f, 1.f);
  cam->farClipPlane = 300.f;
  camObj->transform()->SetPosition(RenderSandboxScene::CameraPosition());
  // The position must be set first: the direction to the target is worked out from it.
  camObj->transform()->LookAt(RenderSandboxScene::CameraTarget());

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(55.f, -35.f, 0.f));

  engine::TrackProps::Place("Grass", engine::TrackProps::Grass(90.f, 6.f, false));

  const float L = RenderSandboxScene::kTrackHalfLength, R = RenderSandboxScene::kTrackRadius;
  std::vector<Vector3> centre;
  // 240 points lie about 0.41 units apart. The last share is 239/240, not 1, which would repeat
  // the first point.
  for (int i = 0; i < 240; ++i) centre.push_back(RenderSandboxScene::TrackPoint(i / 240.f));
  engine::RoadStyle style;
  style.width = RenderSandboxScene::kRoadWidth;
  engine::TrackProps::Place("Road", engine::RoadMeshBuilder::Build(centre, true, style));
  // Share 0 of TrackPoint is {R, 0, 0} and the lap sets off along +z, so the line is given that
  // place and direction.
  engine::TrackProps::Place("StartLine", engine::RoadMeshBuilder::StartLine({R, 0.f, 0.f}, {0.f, 0.f, 1.f}, style.width, 8, 2));

  // The props below are all added to this one mesh, which is placed once at the end.
  auto scenery = std::make_shared<engine::Mesh>();
  // The station's forecourt faces the lane at the left straight; its shop stands outside it.
  engine::TrackProps::AddOilStation(
      *scenery, glm::scale(engine::TrackProps::FrameAlong({-R - 3.5f, 0.f, 3.5f}, {0.f, 0.f, 1.f}),
                           Vector3(0.5f)));
  engine::TrackProps::AddGrandstand(*scenery, {R + 3.6f, 0.f, -9.f}, 8.f);
  engine::TrackProps::AddGantry(*scenery, glm::translate(glm::mat4(1.f), Vector3(R, 0.f, 0.f)), style.width + 1.4f);
  // Infield: a pond, trees and bushes; cones on the bends' inside; trees all round outside.
  MeshBuilder::AddCylinder(*scenery, MeshBuilder::Placement({0, 0.01f, 1.f}, {6.f, 0.03f, 11.f}), {0.95f, 0.9f, 0.7f, 1.f}, 28);
  // One unit smaller in both scales and 0.02 higher than the disc before it, so it covers the
  // middle and leaves a rim showing.
  MeshBuilder::AddCylinder(*scenery, MeshBuilder::Placement({0, 0.03f, 1.f}, {5.f, 0.03f, 10.f}), {0.3f, 0.62f, 0.95f, 1.f}, 28);
  const Vector3 infield[] = {{-2.6f, 0, -9.5f}, {2.4f, 0, -10.5f}, {-2.8f, 0, 10.5f}, {2.6f, 0, 11.5f}};
  for (const Vector3& p : infield) engine::TrackProps::AddTree(*scenery, p, 0.65f);
  for (const Vector3& p : {Vector3(-3.6f, 0, 1.f), Vector3(3.4f, 0, -3.f), Vector3(3.3f, 0, 5.f)}) engine::TrackProps::AddBush(*scenery, p, 0.8f);
  for (int i = 0; i < 7; ++i) {
    // The angle runs from 0.12 pi to 0.88 pi, with i = 3 at exactly half pi, the top of the far
    // bend. Adding pi gives the matching cone on the near bend, centred at z = -L. The radius R -
    // 3.8 is 4.2, inside the road's inner edge at 8 - 2.7 = 5.3.
    float a = kPi * (0.12f + 0.76f * i / 6.f);
    engine::TrackProps::AddCone(*scenery, {(R - 3.8f) * std::cos(a), 0, L + (R - 3.8f) * std::sin(a)});
    engine::TrackProps::AddCone(*scenery, {(R - 3.8f) * std::cos(a + kPi), 0, -L + (R - 3.8f) * std::sin(a + kPi)});
  }
  const Vector3 outside[] = {{-R - 6.f, 0, 11.f}, {-R - 5.f, 0, 17.f}, {-R - 9.f, 0, 14.f}, {-R - 5.f, 0, -13.f},
                             {-R - 8.f, 0, -17.f}, {R + 5.f, 0, 12.f},  {R + 7.f, 0, 17.f},  {R + 5.f, 0, 4.f},
                             {R + 4.5f, 0, -17.5f}, {R + 7.5f, 0, 1.f}, {-6.f, 0, L + R + 5.f}, {3.f, 0, L + R + 4.5f},
                             {9.f, 0, L + R + 2.f}, {-4.f, 0, -L - R - 4.f}, {5.f, 0, -L - R - 4.5f},
                             {-11.f, 0, -L - R - 1.f}, {12.f, 0, -L - R}};
  for (const Vector3& p : outside) engine::TrackProps::AddTree(*scenery, p, 1.f);
  // Comes after the last shape is added, so the change it reports covers the whole mesh.
  scenery->MarkChanged();
  engine::TrackProps::Place("Scenery", scenery);

  // Twenty cars, one of each model, spread round the lap; the first leaves skid marks.
  for (int i = 0; i < RenderSandboxScene::kCarCount; ++i) {
    char name[16];
    // Counts from 1 with two digits, to match the paths RegisterCarModels uses: i = 0 gives Car01.
    std::snprintf(name, sizeof name, "Car%02d", i + 1);
    GameObject* car = engine::InstantiatePath(std::string("Prefabs/Cars/") + name);
    // A model that cannot be made leaves a gap in the row; the other cars keep their places.
    if (!car) continue;
    auto* lapper = car->AddComponent<SandboxLapper>();
    // Cars start 0.05 of a lap apart, about 4.9 units, the first 0.02 past the start line. They
    // share one speed, so the gaps hold; 0.012 laps per second is a lap in about 83 seconds.
    lapper->share = 0.02f + static_cast<float>(i) / RenderSandboxScene::kCarCount;
    lapper->speed = 0.012f;
    Vector3 here = RenderSandboxScene::TrackPoint(lapper->share);
    // Poses the car at once, with the same look-ahead as Place, so it already stands on the road
    // before the lapper's Start runs.
    car->transform()->SetPositionAndRotation(
        here, engine::LookRotation(RenderSandboxScene::TrackPoint(lapper->share + 0.002f) - here));
    car->transform()->SetLocalScale(Vector3(0.62f));
    if (i == 3) {
      for (const char* wheel : {"WheelRL", "WheelRR"}) {
        // The trail sits on the wheel's own object, so it follows that wheel rather than the car's
        // centre. The model must have children with these two names.
        auto* skid = car->transform()->Find(wheel)->gameObject()->AddComponent<engine::TrailRenderer>();
        skid->alignment = engine::TrailRenderer::Alignment::Ground;
        skid->time = 4.f;
        skid->startWidth = skid->endWidth = 0.22f;
      }
    }
  }

  // Confetti over the start line.
  GameObject* confetti = GameObject::Create("Confetti");
  confetti->transform()->SetPosition({R, 5.8f, 0.f});
  const Vector4 colours[3] = {{1.f, 0.3f, 0.3f, 1.f}, {1.f, 0.85f, 0.2f, 1.f}, {0.3f, 0.7f, 1.f, 1.f}};
  // One system for each colour, since each is given a single start and end colour.
  for (int k = 0; k < 3; ++k) {
    GameObject* part = GameObject::Create("Confetti" + std::to_string(k), confetti->transform());
    auto* ps = part->AddComponent<engine::ParticleSystem>();
    ps->looping = true;
    ps->duration = 2.f;
    ps->rateOverTime = 14.f;
    ps->startSpeed = {3.f, 6.f};
    ps->startSize = {0.35f, 0.6f};
    ps->startLifetime = {1.f, 1.6f};
    ps->gravity = 6.f;
    ps->coneAngle = 35.f;
    ps->startColor = colours[k];
    // The end colour keeps the same red, green and blue with zero alpha, so a piece fades out
    // without changing hue.
    ps->endColor = Vector4(Vector3(colours[k]), 0.f);
  }
}

// ---- The canvas: a HUD look-alike with every kind of element the UI pass draws.

void BuildCanvas() {
  engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
  // If the layout cannot be loaded the canvas stays empty and the world is still shown.
  if (std::optional<nlohmann::json> layout = engine::UiLayout::Load(RenderSandboxScene::kLayoutFile)) {
    engine::UiLayout::BuildChildren(*layout, canvas->transform(), {});
  }
}

}  // namespace

void RenderSandboxScene::RegisterCarModels() {
  // The car models by number: body types in turn, one paint each. The game's own table may
  // register them first; those stay.
  for (int n = 1; n <= 20; ++n) {
    char path[32];
    std::snprintf(path, sizeof path, "Prefabs/Cars/Car%02d", n);
    // Skipping known paths also makes a second call harmless.
    if (engine::PrefabRegistry::Contains(path)) continue;
    // Types cycle 1, 2, 3, 4: car 4 gets type 4 and car 5 type 1 again, so twenty cars make five
    // of each.
    const auto type = static_cast<engine::CarBodyType>(1 + (n - 1) % 4);
    const Vector4 paint = engine::CarModelBuilder::PaintColor(n);
    engine::Prefab prefab;
    // Skips the 13 characters of "Prefabs/Cars/", leaving a name such as Car01; a change to the
    // folder must change this number too.
    prefab.name = path + 13;
    // Type and paint are captured by value because the function runs when a car is instantiated,
    // long after this loop's variables are gone.
    prefab.build = [type, paint](GameObject& root) { engine::CarModelBuilder::Build(root, type, paint); };
    engine::PrefabRegistry::Register(path, std::move(prefab));
  }
}

void RenderSandboxScene::Build(engine::SceneBuild&) {
  BuildWorld();
  BuildCanvas();
}

}  // namespace app
