#pragma once
// The component on a road: its checkpoints in race order, the rivals' driving line, and its
// "Level" child's data; Init hands the checkpoints and the line to the referee.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class RaceManager;

namespace gameDirft {

class LevelItem;

// The road's waypoint component: the rivals' driving line as transforms, in order.
class RoadWaypoints : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> m_transItems;
};

class RoadItem : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> Checkpoints;
  engine::Ref<RoadWaypoints> m_waypoints;
  engine::Ref<RaceManager> _raceManager;
  engine::Ref<LevelItem> m_levelItem;

  void Init();
};

}  // namespace gameDirft
