#pragma once
// One row of the levelProfit table: how many seconds of income a mini-game run pays when it
// reaches a rotation position.

#include <string>

namespace Rovanta {

struct levelProfit {
  int id = 0;         // rotation position (MiniGameIndex)
  std::string param;  // factor in plain decimal digits
};

}  // namespace Rovanta
