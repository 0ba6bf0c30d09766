#pragma once
// The three upgrade prices of one (rank, level): the cost table unfolded for lookups.

#include <string>
#include <utility>

namespace Rovanta {

class UpgradeCostClass {
 public:
  UpgradeCostClass(int rank, int level, std::string profitCost, std::string oilCost,
                   std::string speedCost)
      : rank(rank),
        level(level),
        profitCost(std::move(profitCost)),
        oilCost(std::move(oilCost)),
        speedCost(std::move(speedCost)) {}

  int rank;
  int level;
  std::string profitCost;
  std::string oilCost;
  std::string speedCost;
};

}  // namespace Rovanta
