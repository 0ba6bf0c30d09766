#pragma once
// Sets the path follower on its own object moving as soon as the object is first active; used
// by scenery cars that are given their path in the scene.

#include "engine/core/component.h"

namespace Rovanta {

class BezierSplineCtrl;

class AutoCarCtrl : public engine::Component {
 public:
  engine::Ref<BezierSplineCtrl> bezierSplineCtrl;

  void Start() override;
};

}  // namespace Rovanta
