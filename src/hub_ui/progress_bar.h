#pragma once
// A bar filled by scaling its foreground along x.

#include <string>

#include "engine/core/component.h"
#include "engine/core/transform.h"

class ProgressBar : public engine::Component {
 public:
  engine::Ref<engine::Transform> ForegroundBar;
  std::string PlayerID;
  engine::Vector3 _newLocalScale{1.f};
  float _newPercent = 0.f;

  // `current` mapped from [min, max] to [0, 1] (clamped) becomes the bar's x scale; y and z
  // stay 1.
  void UpdateBar(float current, float min, float max);
};
