/*
 * Holds a collider's settings and passes shape and trigger changes to the physics system as queued
 * work, which body and bounds queries flush before they answer. While no system is set, setters
 * only store their values and bounds are empty.
 */
#include "engine/physics/collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/local_pose.h"
#include "engine/physics/physics_system.h"

namespace engine {

// Defined here, where the Bullet types are complete: the unique_ptr members cannot delete
// forward-declared types.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Requeue();
}

void Collider::SetCenter(const Vector3& center) {
  if (center_ == center) return;
  center_ = center;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) { material_ = material; }

Rigidbody* Collider::attachedRigidbody() const {
  // body_ may be out of date while the collider is queued.
  if (system_ && queued_) system_->Flush();
  return body_;
}

void Collider::ShapeChanged() {
  shapeDirty_ = true;
  Requeue();
}

void Collider::Requeue() {
  if (system_) system_->QueueCollider(this);
}

void Collider::OnEnable() { PhysicsSystem::Current().AddCollider(this); }

void Collider::OnDisable() {
  if (system_) system_->RemoveCollider(this);
}

Bounds Collider::bounds() const {
  if (!system_) return Bounds();
  system_->Flush();
  // Still null after the flush when MakeShape had nothing to build.
  if (!shape_) return Bounds();
  Vector3 position, scale;
  Quaternion rotation;
  WorldPose(position, rotation, scale);
  btVector3 min, max;
  // The scale is left out because MakeShape has already built it into the shape.
  shape_->getAabb(ToBullet(position, rotation), min, max);
  return Bounds::FromMinMax(ToEngine(min), ToEngine(max));
}

void Collider::WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const {
  // Qualified because the plain name would find this member, not the free function.
  const LocalPose pose = engine::WorldPose(transform(), center_);
  position = pose.position;
  rotation = pose.rotation;
  scale = pose.scale;
}

void Collider::PoseIn(const Transform* frame, Vector3& position, Quaternion& rotation,
                      Vector3& scale) const {
  const LocalPose pose = PoseInFrame(transform(), frame, center_);
  position = pose.position;
  rotation = pose.rotation;
  scale = pose.scale;
}

}  // namespace engine
