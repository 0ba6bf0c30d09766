#pragma once
// Removes its object a while after it appeared: for short-lived effects such as the gold burst
// at the start line.

#include "engine/core/component.h"

namespace Rovanta {

class AutoDestroyCtrl : public engine::Component {
 public:
  float delayTime = 3;  // seconds of game time
  float timer = 0;
  // Pooled effects are only switched off, to be shown again (the timer restarts each time).
  bool recycle = false;

  void OnEnable() override;
  void Update() override;
};

}  // namespace Rovanta
