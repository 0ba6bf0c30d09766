#pragma once
// One row of the price table: what a car of one rank costs.

#include <string>

namespace Rovanta {

struct price {
  int id = 0;       // car rank
  std::string buy;  // gold, plain digits or scientific notation
};

}  // namespace Rovanta
