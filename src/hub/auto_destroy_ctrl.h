#pragma once
// Removes its object a while after it appeared: for short-lived effects such as the gold burst
// at the start line.

#include "engine/core/component.h"

namespace Rovanta {

class AutoDestroyCtrl : public engine::Component {
 public:
  float delayTime = 3;  // seconds of game time
  float timer = 0;

  void Update() override;
};

}  // namespace Rovanta
