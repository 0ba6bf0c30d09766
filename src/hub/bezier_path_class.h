#pragma once
// One of the hub's four track paths as the cars see it: its kind, its spline in the world, where
// the oil station stands on it and how long a lap of it is.

#include "engine/core/object.h"
#include "hub/spline_path.h"

namespace Rovanta {

struct BezierPathClass {
  // A path of this type passes the oil station.
  static constexpr int kRefuelType = 1;

  int id = 0;  // path number, for people reading the scene
  int type = 0;
  engine::Ref<SplinePath> splineCom;
  // Refuel paths: the segment at whose start the oil station stands.
  int oilIndex = 0;
  // Distance units of one lap; the oil a lap burns is this times the car's use per unit.
  float length = 0;
};

}  // namespace Rovanta
