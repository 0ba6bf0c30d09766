#include "hub/auto_car_ctrl.h"

#include "hub/bezier_spline_ctrl.h"

namespace Rovanta {

void AutoCarCtrl::Start() {
  if (!bezierSplineCtrl) bezierSplineCtrl = GetComponent<BezierSplineCtrl>();
  // A follower without a path has nothing to follow; it only starts to move.
  if (bezierSplineCtrl) bezierSplineCtrl->Move(true);
}

}  // namespace Rovanta
