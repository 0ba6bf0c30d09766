#pragma once
// Turns a level slot's data into its level object: the road with the player's and the rival's
// lanes as paths, the crossing roads with their traffic spawners, the railway crossings with
// their train spawners and station ends, the rival's passenger stops, the deceleration zones,
// the hint triggers, the "EndRoad" finish at the slot's finish share, and the scenery.

#include <memory>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "minigames/pickup/pickup_levels.h"

namespace engine {
class GameObject;
}

namespace PickMeUp {

class LevelBuilder {
 public:
  static constexpr float kRoadWidth = 9.f;
  // The lanes' distance from the road's middle: the player right, the rival left.
  static constexpr float kLaneOffset = 2.2f;
  // Crossing vehicles appear this far from the road, beyond the edges of the view.
  static constexpr float kTrafficReach = 45.f;
  // How near its crossing a car comes into the chase camera's view.
  static constexpr float kTrafficInSight = 14.f;
  static constexpr float kTrainReach = 70.f;
  static constexpr float kCrossingLaneOffset = 1.7f;

  // The middle line of a road, sampled every world unit.
  static std::vector<engine::Vector3> CentreLine(const std::vector<engine::Vector2>& control);

  // Builds the slot's level under `root` (which gets the LevelConfig).
  static void Build(engine::GameObject& root, const LevelData& data, int slot);
  // The ten level templates, each building its slot from the shared data.
  static std::vector<engine::Prefab> Templates(std::shared_ptr<const std::vector<LevelData>> levels);
};

}  // namespace PickMeUp
