#pragma once
// One row of the digit table: the display letter for a power of 1000 ("K" for id 1).

#include <string>

namespace Rovanta {

struct digit {
  int id = 0;  // the power of 1000 the letter stands for
  std::string letter;
  int zeroNum = 0;
};

}  // namespace Rovanta
