#pragma once
// The kind of upgrade an upgrade-panel row sells: gold per lap, oil per refuel stop, or speed.

namespace Rovanta {

enum class ItemType {
  Profit = 0,
  Oil = 1,
  Speed = 2,
};

}  // namespace Rovanta
