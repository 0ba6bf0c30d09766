#pragma once
// Bobs the tutorial arrow over a car up and down so the eye finds it: the object rises and falls
// by `height` once per `period` above where it was placed, on real time (the tutorial speeds the
// game up while the arrow shows).

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Rovanta {

class GuideArrowBob : public engine::Component {
 public:
  float height = 1.6f;   // world units at scale one
  float period = 0.8f;   // seconds

  void Awake() override;
  void Update() override;

 private:
  engine::Vector3 base_{0.f};
};

}  // namespace Rovanta
