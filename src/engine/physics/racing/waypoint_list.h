#pragma once
// The positions, in world space and in driving order, that a VehicleAI steers through; a race
// fills it from its road.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class WaypointList : public Component {
 public:
  void Clear() { positions_.clear(); }
  void Add(const Vector3& position) { positions_.push_back(position); }
  const std::vector<Vector3>& positions() const { return positions_; }
  int count() const { return static_cast<int>(positions_.size()); }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
