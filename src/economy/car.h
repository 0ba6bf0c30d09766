#pragma once
// One row of the car table: a car model the player can own, with its shop name, rank and art.

#include <string>

namespace Rovanta {

// Body type of a car (the `type` column).
enum class CarType { Sedan = 1, SUV = 2, MPV = 3, Roadster = 4 };

struct car {
  int id = 0;  // stored in the owned-car list and in the upgrade-level keys
  int type = 0;
  std::string name;    // shown in the car shop
  int rank = 0;        // 1..20: the car's price and its attribute and cost columns
  std::string sprite;  // resource path of the shop icon
  std::string model;   // resource path of the 3D model; ends in the two-digit model number
  float idleTime = 0;
  int oilwear = 0;
};

}  // namespace Rovanta
