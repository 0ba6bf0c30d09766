/*
 * Turns a local size and a world scale into a Bullet box and a volume; changing the size queues a
 * rebuild.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  if (size_ == size) return;
  size_ = size;
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
  // Bullet takes half-sizes. A mirrored scale counts as positive and a flat side keeps some
  // thickness: size 2 at scale -3 gives 3, size 0 gives 0.0001.
  const Vector3 half = glm::max(glm::abs(size_ * scale) * 0.5f, Vector3(1e-4f));
  auto box = std::make_unique<btBoxShape>(ToBullet(half));
  // Bullet keeps the margin inside the box; thin boxes need a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(box->getMargin(), smallest * 0.5f));
  return box;
}

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 s = glm::abs(size_ * scale);
  return s.x * s.y * s.z;
}

}  // namespace engine
