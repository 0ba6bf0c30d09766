#pragma once
// Shakes its object (a camera) around its resting place: Shake(v) starts a shake of spread v
// whose strength follows the curve ac as the time runs from 1 down to 0.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"

class CamShake : public engine::Component {
 public:
  static inline engine::Ref<CamShake> cs;

  engine::Vector3 myLocalPos{0.f};
  float spread = 1.f;
  float myTime = 0.f;
  // How fast the time runs down (per second).
  float m = 1.f;
  // Strength by time left; unset, the strength is the time left itself (a linear fade).
  std::function<float(float)> ac;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Shake(float v);
};
