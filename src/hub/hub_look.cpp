#include "hub/hub_look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/car_model_builder.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/road_mesh_builder.h"
#include "engine/render/shader.h"
#include "engine/render/track_props.h"
#include "engine/spline/bezier_spline_geometry.h"
#include "hub/gold_burst.h"
#include "hub/guide_arrow_bob.h"
#include "hub/spline_path.h"

namespace Rovanta {

namespace {

using engine::GameObject;
using engine::MeshBuilder;
using engine::Vector3;
using engine::Vector4;

constexpr float kPi = 3.14159265358979f;
// Heights above the ground: the lap road over the refuel lane where they join, the start
// line over both.
constexpr float kLaneLift = 0.04f;
constexpr float kRoadLift = 0.09f;
constexpr float kStartLineLift = 0.14f;

float DistanceToPolyline(Vector3 p, const std::vector<Vector3>& line) {
  float best = 1e30f;
  for (const Vector3& q : line) best = std::min(best, glm::length(Vector3(p.x - q.x, 0.f, p.z - q.z)));
  return best;
}

const engine::BezierSpline* SplineOf(const BezierPathClass& path) {
  return path.splineCom ? &path.splineCom->spline() : nullptr;
}

void BuildCamera() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->SetFieldOfView(HubLook::kFieldOfView);
  cam->backgroundColor = Vector4(0.55f, 0.8f, 0.95f, 1.f);
  cam->nearClipPlane = 5.f;
  cam->farClipPlane = 800.f;
  camObj->transform()->SetPosition(HubLook::CameraPosition());
  camObj->transform()->LookAt(HubLook::CameraTarget());

  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<engine::DirectionalLight>();
  sun->transform()->SetEulerAngles(Vector3(55.f, 60.f, 0.f));
}

// The hub's camera stands far back to show the whole lap, so its car models are drawn larger
// than life to read clearly. The parts are scaled, not the root: the car sets the root's own
// placement and scale, and gameplay never sees the model's size.
void EnlargeCarModel(GameObject& root) {
  const float k = HubLook::kCarModelScale;
  for (engine::Transform* part : root.transform()->children()) {
    part->SetLocalPosition(part->localPosition() * k);
    part->SetLocalScale(part->localScale() * k);
  }
  if (auto* shadow = root.GetComponent<engine::BlobShadow>()) shadow->size *= k;
}

}  // namespace

void HubLook::DecorateGuideArrow(GameObject& root) {
  auto mesh = std::make_shared<engine::Mesh>();
  const Vector4 head(1.f, 0.8f, 0.12f, 1.f), shaft(1.f, 0.5f, 0.1f, 1.f);
  // Sized to read from the hub's high camera: about two car lengths tall, its tip over the roof.
  MeshBuilder::AddCone(*mesh, MeshBuilder::Placement({0.f, 2.75f, 0.f}, {7.5f, 5.5f, 7.5f}, {180.f, 0.f, 0.f}),
                       head, 18);
  MeshBuilder::AddCylinder(*mesh, MeshBuilder::Placement({0.f, 8.f, 0.f}, {3.f, 5.f, 3.f}), shaft, 14);
  mesh->MarkChanged();
  GameObject* body = engine::TrackProps::Place("Body", std::move(mesh), root.transform());
  body->AddComponent<GuideArrowBob>();
}

void HubLook::DecorateGoldFbx(GameObject& root) {
  // A gold coin with a lighter raised face, big enough to read from the hub's camera.
  static const engine::MeshPtr coin = [] {
    auto mesh = std::make_shared<engine::Mesh>();
    MeshBuilder::AddCylinder(*mesh, MeshBuilder::Placement({0.f, 0.f, 0.f}, {4.4f, 0.5f, 4.4f}),
                             Vector4(0.98f, 0.72f, 0.12f, 1.f), 16);
    MeshBuilder::AddCylinder(*mesh, MeshBuilder::Placement({0.f, 0.f, 0.f}, {3.2f, 0.62f, 3.2f}),
                             Vector4(1.f, 0.9f, 0.4f, 1.f), 16);
    mesh->MarkChanged();
    return mesh;
  }();
  auto* burst = root.AddComponent<GoldBurst>();
  burst->coinMesh = coin;
  burst->coinMaterial = engine::TrackProps::LitMaterial();
}

std::vector<Vector3> HubLook::CentreLine(const BezierPathClass& a, const BezierPathClass& b) {
  const engine::BezierSpline* sa = SplineOf(a);
  const engine::BezierSpline* sb = SplineOf(b);
  if (!sa || !sb || sa->segmentCount() == 0) return {};
  const glm::mat4 toWorld = a.splineCom->transform()->localToWorldMatrix();
  if (sa->segmentCount() != sb->segmentCount()) {
    // Lanes of different shapes: the road follows the first.
    return engine::RoadMeshBuilder::Sample(*sa->geometry(), 0.5f, toWorld);
  }
  // Both lanes are made of matching segments: the middle curve has the mean control points.
  std::vector<engine::BezierSegment> mid;
  for (int i = 0; i < sa->segmentCount(); ++i) {
    const engine::BezierSegment& x = sa->segment(i);
    const engine::BezierSegment& y = sb->segment(i);
    engine::BezierSegment s;
    s.p0 = (x.p0 + y.p0) * 0.5f;
    s.c0 = (x.c0 + y.c0) * 0.5f;
    s.c1 = (x.c1 + y.c1) * 0.5f;
    s.p1 = (x.p1 + y.p1) * 0.5f;
    mid.push_back(s);
  }
  const engine::BezierSplineGeometry geometry(std::move(mid), sa->looping());
  return engine::RoadMeshBuilder::Sample(geometry, 0.5f, toWorld);
}

void HubLook::RegisterCarModels(const std::map<std::string, int>& bodyTypeByModel) {
  // The paths whose models already draw at the hub's size: the hub registers on every build.
  static std::set<std::string> enlarged;
  for (const auto& [path, typeColumn] : bodyTypeByModel) {
    if (enlarged.count(path)) continue;
    enlarged.insert(path);
    if (engine::PrefabRegistry::Contains(path)) {
      const engine::Prefab* before = engine::PrefabRegistry::Find(path);
      // A model registered before (the render sandbox's, a test's) is kept, drawn at the hub's size.
      engine::Prefab prefab = *before;
      auto build = prefab.build;
      prefab.build = [build](GameObject& root) {
        if (build) build(root);
        EnlargeCarModel(root);
      };
      engine::PrefabRegistry::Register(path, std::move(prefab));
      continue;
    }
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The model number is the path's last two digits ("Car07" -> 7); it picks the paint.
    int number = 0;
    if (name.size() >= 2) number = std::atoi(name.c_str() + name.size() - 2);
    const int type = typeColumn >= 1 && typeColumn <= 4 ? typeColumn : 1;
    const auto body = static_cast<engine::CarBodyType>(type);
    const Vector4 paint = engine::CarModelBuilder::PaintColor(std::max(number, 1));
    engine::Prefab prefab;
    prefab.name = std::move(name);
    prefab.build = [body, paint](GameObject& root) {
      engine::CarModelBuilder::Build(root, body, paint);
      EnlargeCarModel(root);
    };
    engine::PrefabRegistry::Register(path, std::move(prefab));
  }
}

void HubLook::Build(const std::vector<BezierPathClass>& paths, engine::Transform* startLine,
                    engine::Transform* oilStation) {
  BuildCamera();
  GameObject* root = GameObject::Create("Scenery");
  engine::Transform* parent = root->transform();
  engine::TrackProps::Place("Grass", engine::TrackProps::Grass(260.f, 9.f), parent);

  engine::RoadStyle road;
  road.width = kRoadWidth;
  road.lift = kRoadLift;
  std::vector<Vector3> lap;
  if (paths.size() >= 2) lap = CentreLine(paths[0], paths[1]);
  if (lap.size() >= 2) {
    engine::TrackProps::Place("Road", engine::RoadMeshBuilder::Build(lap, true, road), parent);
  } else {
    engine::LogWarning("HubLook: no lap paths; the hub shows no road");
  }

  // The refuel lane: the refuel paths' middle where it leaves the lap road, tucked a little
  // under the road at both ends so the join shows no seam.
  if (paths.size() >= 4 && !lap.empty()) {
    const std::vector<Vector3> detour = CentreLine(paths[2], paths[3]);
    engine::RoadStyle lane = road;
    lane.width = kLaneWidth;
    lane.lift = kLaneLift;
    lane.centreLine = false;
    const int n = static_cast<int>(detour.size());
    const int tuck = static_cast<int>(kRoadWidth);  // samples every 0.5: half a road width
    int lanes = 0;
    for (int i = 0; i < n;) {
      if (DistanceToPolyline(detour[i], lap) < 0.6f) {
        ++i;
        continue;
      }
      int end = i;
      while (end < n && DistanceToPolyline(detour[end], lap) >= 0.6f) ++end;
      const int from = std::max(0, i - tuck), to = std::min(n, end + tuck);
      std::vector<Vector3> run(detour.begin() + from, detour.begin() + to);
      if (run.size() >= 2) {
        engine::TrackProps::Place("RefuelLane" + std::to_string(lanes++), engine::RoadMeshBuilder::Build(run, false, lane), parent);
      }
      i = end;
    }
  }

  auto scenery = std::make_shared<engine::Mesh>();
  if (startLine) {
    const Vector3 at = startLine->position();
    const Vector3 forward = startLine->forward();
    engine::TrackProps::Place("StartLineStripes",
         engine::RoadMeshBuilder::StartLine(at, forward, kRoadWidth, 8, 2, kStartLineLift), parent);
    engine::TrackProps::AddGantry(*scenery, engine::TrackProps::FrameAlong(at, glm::cross(Vector3(0, 1, 0), forward)), kRoadWidth + 1.6f);
  }
  if (oilStation) {
    // The station faces its lane (the marker's forward runs along it); the shop stands on the
    // side away from the track's middle.
    const Vector3 at = oilStation->position();
    const Vector3 along = oilStation->forward();
    glm::mat4 frame = engine::TrackProps::FrameAlong(at, along);
    const Vector3 away(frame[2]);
    if (glm::dot(away, Vector3(at.x, 0.f, at.z)) < 0.f) frame = engine::TrackProps::FrameAlong(at, -along);
    engine::TrackProps::AddOilStation(*scenery, frame);
  }

  // Around a stadium-shaped lap: the lap's extent gives the infield and the bends.
  Vector3 lo(1e30f), hi(-1e30f);
  for (const Vector3& p : lap) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  if (!lap.empty()) {
    const float halfDepth = (hi.z - lo.z) * 0.5f, cz = (hi.z + lo.z) * 0.5f, cx = (hi.x + lo.x) * 0.5f;
    const float straight = (hi.x - lo.x) * 0.5f - halfDepth;  // half the straights' length
    // Infield: a pond with a sandy rim, trees and bushes.
    MeshBuilder::AddCylinder(*scenery, MeshBuilder::Placement({cx, 0.01f, cz}, {34.f, 0.03f, 14.f}),
                             {0.95f, 0.9f, 0.7f, 1.f}, 32);
    MeshBuilder::AddCylinder(*scenery, MeshBuilder::Placement({cx, 0.03f, cz}, {30.f, 0.03f, 11.f}),
                             {0.3f, 0.62f, 0.95f, 1.f}, 32);
    for (float x : {-1.f, 1.f}) {
      for (float z : {-1.f, 1.f}) engine::TrackProps::AddTree(*scenery, {cx + x * (straight + 6.f), 0, cz + z * 8.f}, 1.3f);
      engine::TrackProps::AddBush(*scenery, {cx + x * (straight - 8.f), 0, cz + 11.f}, 1.3f);
      engine::TrackProps::AddBush(*scenery, {cx + x * (straight - 12.f), 0, cz - 11.f}, 1.1f);
      engine::TrackProps::AddTree(*scenery, {cx + x * (straight + 12.f), 0, cz}, 1.2f);
    }
    // Cones along the inside of both bends.
    for (float end : {-1.f, 1.f}) {
      const float bx = cx + end * straight;
      for (int i = 0; i <= 6; ++i) {
        const float a = kPi * (-0.42f + 0.84f * i / 6.f);
        const float r = halfDepth - kRoadWidth * 0.5f - 2.4f;
        engine::TrackProps::AddCone(*scenery, {bx + end * r * std::cos(a), 0, cz + r * std::sin(a)}, 1.6f);
      }
    }
    // Trees all round outside, clear of the road and the station's side.
    for (float x = lo.x - 10.f; x <= hi.x + 10.f; x += 13.f) {
      engine::TrackProps::AddTree(*scenery, {x, 0, lo.z - 12.f - 4.f * std::abs(std::sin(x))}, 1.6f);
      if (std::abs(x - cx) > straight * 0.5f + 16.f) engine::TrackProps::AddTree(*scenery, {x, 0, hi.z + 16.f}, 1.6f);
    }
    for (float z = lo.z; z <= hi.z + 10.f; z += 11.f) {
      engine::TrackProps::AddTree(*scenery, {lo.x - 12.f - 3.f * std::abs(std::cos(z)), 0, z}, 1.7f);
      engine::TrackProps::AddTree(*scenery, {hi.x + 11.f + 3.f * std::abs(std::sin(z)), 0, z}, 1.7f);
    }
  }
  scenery->MarkChanged();
  engine::TrackProps::Place("Props", scenery, parent);
}

}  // namespace Rovanta
