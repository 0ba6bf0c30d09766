#pragma once
// Fades a car's skid marks in and out: every emitter (a trail on a wheel) takes one opacity.

#include <vector>

#include "engine/core/component.h"
#include "engine/render/trail_renderer.h"

class WheelSkidmarks : public engine::Component {
 public:
  std::vector<engine::Ref<engine::TrailRenderer>> wheelSkidmarks;

  // Every emitter's alpha becomes `alpha` when `show` is true and 0 otherwise.
  void SetSkidmarks(bool show, float alpha);
};
