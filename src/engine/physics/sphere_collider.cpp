/*
 * Builds a Bullet sphere and its volume from one scaled radius, so that the shape and the figure
 * Rigidbody weighs colliders by agree.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

float SphereCollider::WorldRadius(const Vector3& scale) const {
  // Radius 0.5 at scale (1, 3, 2) gives 1.5; the floor keeps a zero radius from making an empty
  // shape.
  return std::max(std::abs(radius_) * std::max({scale.x, scale.y, scale.z}), 1e-4f);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
  return std::make_unique<btSphereShape>(WorldRadius(scale));
}

float SphereCollider::Volume(const Vector3& scale) const {
  const float r = WorldRadius(scale);
  return 4.f / 3.f * glm::pi<float>() * r * r * r;
}

}  // namespace engine
