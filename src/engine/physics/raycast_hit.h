#pragma once
// Where a ray hit a collider.

#include "engine/math/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point{0.f};
  Vector3 normal{0.f};  // unit, facing the ray's origin
  float distance = 0.f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
  // The body's transform when the collider has a body, else the collider's own.
  Transform* transform = nullptr;
};

}  // namespace engine
