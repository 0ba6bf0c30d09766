#pragma once
// A Bezier spline placed in the world by its object's transform: the shape of one track path.
// Iterators taken from it report world positions through that transform, wherever it moves.

#include "engine/core/component.h"
#include "engine/spline/bezier_spline.h"

namespace Rovanta {

class SplinePath : public engine::Component {
 public:
  // Takes the shape and binds it to this object's transform.
  void SetSpline(engine::BezierSpline spline);
  const engine::BezierSpline& spline() const { return spline_; }
  // Distance units along the whole curve.
  float length() const { return spline_.length(); }
  // An iterator at the start of segment 0, bound to this object's transform.
  engine::BezierSpline::Iterator Begin() const { return spline_.Begin(); }

 private:
  engine::BezierSpline spline_;
};

}  // namespace Rovanta
