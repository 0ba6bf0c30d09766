#pragma once
// One row of the upgradeAtt table: every rank's lap profit, oil per refuel and speed at one
// upgrade level. The sheet's column groups profit_N, oil_N, speed_N sit at index N - 1.

#include <array>
#include <string>

#include "economy/car_rank.h"

namespace Rovanta {

struct upgradeAtt {
  int id = 0;  // level + 1: the row with id 1 holds level 0
  int lv = 0;
  std::array<std::string, kRankCount> profit;  // gold per lap, plain digits or scientific
  std::array<int, kRankCount> oil{};           // oil units one refuel gives
  std::array<float, kRankCount> speed{};       // path speed, distance units per second
};

}  // namespace Rovanta
