#include "engine/physics/wheel_collider.h"

#include "engine/core/transform.h"

namespace engine {

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (posed_) {
    position = worldPosition_;
    rotation = worldRotation_;
    return;
  }
  // Not driven yet: where the wheel hangs at rest.
  const Transform* t = transform();
  rotation = t->rotation();
  position = t->TransformPoint(center) - t->up() * suspensionDistance;
}

}  // namespace engine
