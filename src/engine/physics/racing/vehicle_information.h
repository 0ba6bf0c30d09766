#pragma once
// What a lobby shows for a car template: its display name.

#include <string>

#include "engine/core/component.h"

namespace engine {

class VehicleInformation : public Component {
 public:
  std::string displayName;
};

}  // namespace engine
