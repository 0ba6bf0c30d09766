#pragma once
// Surface properties of a collider. Where two colliders touch, each value is the average of the
// two colliders' values.

namespace engine {

struct PhysicsMaterial {
  float friction = 0.6f;    // 0 slides like ice
  float bounciness = 0.f;   // 0 stops dead, 1 bounces back with all of its speed
};

}  // namespace engine
