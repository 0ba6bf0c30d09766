#pragma once
// One row of the upgradeCost table: every rank's price of reaching one level of profit, oil
// and speed. The sheet's column groups profit_N_c, oil_N_c, speed_N_c sit at index N - 1.

#include <array>
#include <string>

#include "economy/car_rank.h"

namespace Rovanta {

struct upgradeCost {
  int id = 0;                                    // the level the purchase reaches
  std::array<std::string, kRankCount> profit_c;  // gold, plain digits or scientific notation
  std::array<std::string, kRankCount> oil_c;
  std::array<std::string, kRankCount> speed_c;
};

}  // namespace Rovanta
