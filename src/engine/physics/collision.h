#pragma once
// What OnCollisionEnter hears about a new contact: the other collider, its body and object, the
// contact points and how fast the two met. Pointers are valid for the duration of the call.

#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0.f};
  Vector3 normal{0.f};     // unit, from the other collider towards this one
  float separation = 0.f;  // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;     // the other collider
  Rigidbody* rigidbody = nullptr;   // the other collider's body; nullptr for a static collider
  // The other body's velocity minus ours, both taken before the physics step that made contact.
  Vector3 relativeVelocity{0.f};
  // Sum of the impulses the solver applied at the contact, pointing towards us.
  Vector3 impulse{0.f};
  std::vector<ContactPoint> contacts;

  // The other body's object, or the other collider's when it has no body.
  GameObject* gameObject() const;
  Transform* transform() const;
  bool CompareTag(std::string_view tag) const;
};

}  // namespace engine
