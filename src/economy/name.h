#pragma once
// One row of the name table (racer names; loaded with the other tables).

#include <string>

namespace Rovanta {

struct name {
  int id = 0;
  std::string nameString;
};

}  // namespace Rovanta
