#pragma once
// The hub's 3D look: camera, sun, grass, the road along the track's lap paths with the refuel
// lane past the oil station, start line, oil station, trees and cones, and the car models by
// body type. Meshes are plain data, so a headless run builds them the same and draws nothing.

#include <map>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "hub/bezier_path_class.h"

namespace engine {
class GameObject;
class Transform;
}

namespace Rovanta {

class HubLook {
 public:
  // The camera looks down the track's long (x) axis so the lap stands upright in the portrait
  // view, between the HUD's top and bottom bars (vertical field of view in degrees).
  static constexpr float kFieldOfView = 40.f;
  static engine::Vector3 CameraPosition() { return {-181.6f, 230.4f, 8.5f}; }
  static engine::Vector3 CameraTarget() { return {-4.f, 0.f, 8.5f}; }
  // Asphalt of the lap road, wide enough for both lap lanes (paths 0 and 1, 3 apart).
  static constexpr float kRoadWidth = 6.8f;
  static constexpr float kLaneWidth = 4.4f;
  // How much larger than the models' own size the hub draws its cars: a car about a third of
  // the road wide and two lanes side by side still clear of each other (lanes 3 apart).
  static constexpr float kCarModelScale = 1.45f;

  // Registers "Prefabs/Cars/CarNN" with a low-poly model for each path, by the car table's body
  // type (1 Sedan, 2 SUV, 3 MPV, 4 Roadster), painted per model number. Registered ones stay,
  // drawn at the hub's size like the rest (kCarModelScale).
  static void RegisterCarModels(const std::map<std::string, int>& bodyTypeByModel);

  // Camera, light and scenery around the track's paths (0/1 the lap, 2/3 the refuel detour).
  static void Build(const std::vector<BezierPathClass>& paths, engine::Transform* startLine,
                    engine::Transform* oilStation);

  // The tutorial arrow's look, under `root`: a bright arrow pointing down, its tip at the root,
  // bobbing ("Body", GuideArrowBob).
  static void DecorateGuideArrow(engine::GameObject& root);
  // The gold effect's look on `root`: a burst of spinning coins thrown up that fall back and
  // shrink away, played each time the object is switched on (GoldBurst).
  static void DecorateGoldFbx(engine::GameObject& root);

  // The lap road's centre line (the middle of paths a and b), in world space.
  static std::vector<engine::Vector3> CentreLine(const BezierPathClass& a, const BezierPathClass& b);
};

}  // namespace Rovanta
