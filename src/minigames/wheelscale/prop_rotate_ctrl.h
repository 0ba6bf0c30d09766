#pragma once
// Spins a decorative prop about the up axis by `speed` degrees every frame: in the wheel-scale
// race about the world's up, elsewhere about its own.

#include "engine/core/component.h"

namespace WheelScale {

class PropRotateCtrl : public engine::Component {
 public:
  static constexpr const char* kWorldUpScene = "GameWheelScale";
  float speed = 3.f;

  void Update() override;
};

}  // namespace WheelScale
