#pragma once
// An axis-aligned box in world space, as a centre and half-sizes (a collider's bounds).

#include "engine/math/math.h"

namespace engine {

struct Bounds {
  Vector3 center{0.f};
  Vector3 extents{0.f};  // half of the size on each axis

  Bounds() = default;
  Bounds(const Vector3& centre, const Vector3& size) : center(centre), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return Bounds((min + max) * 0.5f, max - min);
  }

  Vector3 size() const { return extents * 2.f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  bool Contains(const Vector3& p) const {
    return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max()));
  }
  bool Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min(), other.max())) &&
           glm::all(glm::lessThanEqual(other.min(), max()));
  }
};

}  // namespace engine
