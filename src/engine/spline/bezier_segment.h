#pragma once
// One cubic Bezier piece of a path: start point, two control points, end point, with its point
// and derivatives at a curve parameter t in [0, 1].

#include "engine/math/math.h"

namespace engine {

struct BezierSegment {
  Vector3 p0{0.f};
  Vector3 c0{0.f};
  Vector3 c1{0.f};
  Vector3 p1{0.f};

  Vector3 Point(float t) const {
    const float u = 1.f - t;
    return (u * u * u) * p0 + (3.f * u * u * t) * c0 + (3.f * u * t * t) * c1 + (t * t * t) * p1;
  }
  // dB/dt: the curve's velocity with respect to t (not unit length).
  Vector3 Derivative(float t) const {
    const float u = 1.f - t;
    return (3.f * u * u) * (c0 - p0) + (6.f * u * t) * (c1 - c0) + (3.f * t * t) * (p1 - c1);
  }
};

// Point and derivative at one curve parameter.
struct BezierSample {
  Vector3 point{0.f};
  Vector3 derivative{0.f};
};

}  // namespace engine
