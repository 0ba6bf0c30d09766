/*
 * Derives a world radius and straight length from the local sizes in one helper, so that the
 * Bullet shape and the volume rest on the same numbers. Changing a setting queues a rebuild.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/constants.hpp>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  if (radius_ == radius) return;
  radius_ = radius;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  if (height_ == height) return;
  height_ = height;
  ShapeChanged();
}

void CapsuleCollider::SetDirection(Axis axis) {
  if (direction_ == axis) return;
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::WorldSize(const Vector3& scale, float& radius, float& straight) const {
  const int along = static_cast<int>(direction_);
  // The two axes across the capsule, wrapping round: for Z (2) they are 0 and 1. The larger scale
  // wins, as the cross-section must stay round.
  const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
  radius = std::max(std::abs(radius_) * across, 1e-4f);
  // Bullet wants the length without the end caps: height 2 and radius 0.5 at scale 1 leave 1.
  straight = std::max(std::abs(height_) * scale[along] - 2.f * radius, 0.f);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
  float radius, straight;
  WorldSize(scale, radius, straight);
  switch (direction_) {
    case Axis::X:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case Axis::Z:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
    case Axis::Y:
      break;
  }
  return std::make_unique<btCapsuleShape>(radius, straight);
}

float CapsuleCollider::Volume(const Vector3& scale) const {
  float radius, straight;
  WorldSize(scale, radius, straight);
  const float pi = glm::pi<float>();
  // The cylinder plus its two half-sphere ends, which make one whole sphere.
  return pi * radius * radius * straight + 4.f / 3.f * pi * radius * radius * radius;
}

}  // namespace engine
