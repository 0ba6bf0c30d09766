#pragma once
// The per-level data on a road's child "Level": the start slots in slot order and, per slot, the
// rival's first waypoint, the car's first checkpoint and its top speed; and the rivals' number.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace gameDirft {

class LevelItem : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> InitPos;
  std::vector<int> InitCurPointCount;
  std::vector<int> InitCheckWayPoint;
  std::vector<int> MaxSpeedCurCar;
  int m_AICount = 0;
};

}  // namespace gameDirft
