#include "hub/hub_scene.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "economy/config_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/resources/assets.h"
#include "engine/resources/json_file.h"
#include "hub/auto_destroy_ctrl.h"
#include "hub/bezier_path_class.h"
#include "hub/bezier_spline_ctrl.h"
#include "hub/car_ctrl.h"
#include "hub/game_mgr.h"
#include "hub/hub_look.h"
#include "hub/track_check.h"
#include "hub/project_mgr.h"
#include "hub/spline_path.h"
#include "hub_ui/hud_layout.h"
#include "hub_ui/popup_layout.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace Rovanta {

namespace {

using nlohmann::json;

// Height of the tutorial arrow over the car's model.
constexpr float kArrowHeight = 2.5f;

// What one build step hands to the next.
struct TrackParts {
  std::vector<BezierPathClass> paths;
  engine::Ref<engine::Transform> startLine;
  engine::Ref<engine::Transform> oilStation;
};

bool ReadVector3(const json& value, engine::Vector3& out) {
  return ReadTrackPoint(value, out.x, out.y, out.z);
}

int ReadInt(const json& object, const char* key, int fallback) {
  auto it = object.find(key);
  return it != object.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// A marker placed by {"position": [x, y, z], "euler": [x, y, z]} under the track.
engine::Transform* CreateMarker(const char* name, const json& layout, engine::Transform* track) {
  engine::Transform* marker = engine::GameObject::Create(name, track)->transform();
  engine::Vector3 position{0.f}, euler{0.f};
  if (!layout.is_object() || !ReadVector3(layout.value("position", json()), position)) {
    engine::LogWarning("HubScene: {} has no position in {}", name, HubScene::kTrackFile);
  }
  if (layout.is_object()) ReadVector3(layout.value("euler", json()), euler);
  marker->SetLocalPosition(position);
  marker->SetLocalEulerAngles(euler);
  return marker;
}

std::optional<BezierPathClass> CreatePath(const json& layout, size_t index,
                                          engine::Transform* track) {
  std::vector<engine::Vector3> points;
  const json noPoints = json::array();
  const json& list = layout.is_object() && layout.contains("points") ? layout["points"] : noPoints;
  if (list.is_array() && list.size() > kMaxPathPoints) {
    engine::LogError("HubScene: path {} in {} has {} points, more than the {} a path may have",
                     index, HubScene::kTrackFile, list.size(), kMaxPathPoints);
    return std::nullopt;
  }
  if (list.is_array()) {
    for (size_t i = 0; i < list.size(); ++i) {
      engine::Vector3 v{0.f};
      if (!ReadVector3(list[i], v)) {
        engine::LogError("HubScene: point {} of path {} in {} is not [x, y, z] within ±{}", i,
                         index, HubScene::kTrackFile, kMaxCoordinate);
        return std::nullopt;
      }
      points.push_back(v);
    }
  }
  if (points.size() < 4) {
    engine::LogError("HubScene: path {} in {} has no valid points", index, HubScene::kTrackFile);
    return std::nullopt;
  }
  BezierPathClass path;
  path.id = layout.is_object() ? ReadInt(layout, "id", static_cast<int>(index)) : 0;
  path.type = layout.is_object() ? ReadInt(layout, "type", 0) : 0;
  path.oilIndex = layout.is_object() ? ReadInt(layout, "oilIndex", 0) : 0;
  auto* spline = engine::GameObject::Create("Path" + std::to_string(path.id), track)
                     ->AddComponent<SplinePath>();
  spline->SetSpline(engine::BezierSpline::FromPoints(points, true));
  // The lap's length is measured on the curve itself, so the oil a lap burns is the distance
  // the car really drives.
  path.length = spline->length();
  path.splineCom = spline;
  if (path.type == BezierPathClass::kRefuelType &&
      (path.oilIndex < 0 || path.oilIndex >= spline->spline().segmentCount())) {
    engine::LogError("HubScene: refuel path {} has its oil station at segment {} of {}", path.id,
                     path.oilIndex, spline->spline().segmentCount());
  }
  return path;
}

void BuildTrack(TrackParts& parts) {
  engine::Transform* track = engine::GameObject::Create("Track")->transform();
  std::string error;
  const std::optional<json> layout = engine::LoadJson(engine::AssetPath(HubScene::kTrackFile), &error);
  if (!layout || !layout->is_object()) {
    engine::LogError("HubScene: the track cannot be built: {}", error);
    return;
  }
  const json& paths = layout->contains("paths") ? (*layout)["paths"] : json();
  if (paths.is_array()) {
    for (size_t i = 0; i < paths.size(); ++i) {
      if (auto path = CreatePath(paths[i], i, track)) parts.paths.push_back(*path);
    }
  }
  if (parts.paths.size() != GameMgr::kPathCount) {
    engine::LogError("HubScene: {} holds {} usable paths, the cars need {}", HubScene::kTrackFile,
                     parts.paths.size(), GameMgr::kPathCount);
  }
  parts.startLine = CreateMarker("StartLine", layout->value("startLine", json()), track);
  parts.oilStation = CreateMarker("OilStation", layout->value("oilStation", json()), track);
}

engine::Prefab MakePrefab(std::string name, std::function<void(engine::GameObject&)> build) {
  engine::Prefab prefab;
  prefab.name = std::move(name);
  prefab.build = std::move(build);
  return prefab;
}

engine::Prefab TrackCarPrefab() {
  return MakePrefab("TrackCar", [](engine::GameObject& root) {
            root.AddComponent<CarCtrl>();
            root.AddComponent<BezierSplineCtrl>();
          });
}

engine::Prefab GoldFbxPrefab() {
  return MakePrefab("GoldFbx", [](engine::GameObject& root) {
            root.AddComponent<AutoDestroyCtrl>();
            HubLook::DecorateGoldFbx(root);
          });
}

engine::Prefab GuideArrowPrefab() {
  return MakePrefab("GuideArrow", [](engine::GameObject& root) {
            root.transform()->SetLocalPosition(engine::Vector3(0.f, kArrowHeight, 0.f));
            HubLook::DecorateGuideArrow(root);
          });
}

// A car model: its name is the model's ("Car07"); the body is drawn under "Body".
engine::Prefab CarModelPrefab(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return MakePrefab(std::move(name), [](engine::GameObject& root) {
            engine::GameObject::Create("Body", root.transform());
          });
}

// The car table's model paths with their body types (the `type` column); read from the loaded tables, or from the files when the driver
// has not loaded them yet (the first build of the hub runs before the driver's start-up).
std::map<std::string, int> CarModelPaths() {
  // The super roadster's model is drawn as a roadster unless the table says otherwise.
  std::map<std::string, int> paths{{CarCtrl::kSuperRoadsterModel, 4}};
  // The scene's templates are registered before the driver wakes: load the app's one set of
  // tables now if nobody has (the driver then keeps them).
  if (!ConfigMgr::instance || ConfigMgr::instance->carList().empty()) {
    std::string error;
    if (!ConfigMgr::Init(&error)) {
      engine::LogError("HubScene: no car models without the car table: {}", error);
    }
  }
  for (const car& row : ConfigMgr::instance->carList()) paths[row.model] = row.type;
  return paths;
}

}  // namespace

bool HubScene::CheckTrack(std::string* error) {
  std::string loadError;
  const std::optional<json> layout = engine::LoadJson(engine::AssetPath(kTrackFile), &loadError);
  if (!layout) {
    if (error) *error = loadError;
    return false;
  }
  return CheckTrack(*layout, error);
}

bool HubScene::CheckTrack(const json& track, std::string* error) {
  static_assert(kTrackPaths == GameMgr::kPathCount);
  return CheckHubTrack(track, kTrackFile, error);
}

void HubScene::RegisterPrefabs() {
  engine::PrefabRegistry::Register(kTrackCarPrefab, TrackCarPrefab());
  engine::PrefabRegistry::Register(kGoldFbxPrefab, GoldFbxPrefab());
  engine::PrefabRegistry::Register(kGuideArrowPrefab, GuideArrowPrefab());
  // The result popup the mini-games of a run ask the driver for.
  PopupLayout::RegisterPrefabs();
  // The models with their meshes first; a model registered before is kept, so the mesh-less
  // stand-ins below only fill gaps.
  const std::map<std::string, int> models = CarModelPaths();
  HubLook::RegisterCarModels(models);
  for (const auto& [path, type] : models) {
    if (!engine::PrefabRegistry::Contains(path)) {
      engine::PrefabRegistry::Register(path, CarModelPrefab(path));
    }
  }
}

void HubScene::Build(engine::SceneBuild& build) {
  auto* driver = engine::GameObject::Create("ProjectMgr")->AddComponent<ProjectMgr>();
  driver->isClearTestData = isClearTestData;

  auto parts = std::make_shared<TrackParts>();
  build.Step([] { RegisterPrefabs(); });
  build.Step([parts] { BuildTrack(*parts); });
  build.Step([parts] { HubLook::Build(parts->paths, parts->startLine.get(), parts->oilStation.get()); });
  build.Step([parts] {
    auto* garage = engine::GameObject::Create("GameMgr")->AddComponent<GameMgr>();
    garage->bezierPaths = parts->paths;
    garage->baseCarPrefab = TrackCarPrefab();
    garage->goldFbxPrefab = GoldFbxPrefab();
    garage->m_goArrow = GuideArrowPrefab();
    garage->endTrm = parts->startLine;
  });
  build.Step([] { AudioMgr::CreateForScene(AudioClipCatalog::kHubMusic); });
  // The HUD last: it places its badges over the track's start line and oil station.
  build.Step([] { BuildHud(nullptr); });
}

}  // namespace Rovanta
