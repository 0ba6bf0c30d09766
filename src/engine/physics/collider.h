#pragma once
// Base of the collision shapes. A collider with no Rigidbody on its object or above it is static;
// under a Rigidbody it is part of that body. A trigger collider senses overlaps without pushing.

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/bounds.h"
#include "engine/physics/physics_material.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // May change at any time; overlaps that began while it was a trigger stay trigger overlaps as
  // long as either collider of the pair is still a trigger.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Offset of the shape in the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(const Vector3& center);
  // Applies to contacts made from then on.
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& material);

  // The body this collider belongs to (the nearest Rigidbody on its object or above it), or
  // nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape; all zero while the collider is disabled or inactive.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The shape at a world scale, centred on the collider's centre. nullptr when there is nothing
  // to collide with (an empty mesh).
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
  // Volume at a world scale: a body shares its mass among its colliders by volume.
  virtual float Volume(const Vector3& scale) const = 0;
  // Subclasses call this when a size changes: the shape is rebuilt before the next step or query.
  void ShapeChanged();

 private:
  friend class ContactTracker;
  friend class PhysicsSystem;
  friend class Rigidbody;

  void Requeue();
  // World pose of the shape (its centre included) and the object's world scale.
  void WorldPose(Vector3& position, Quaternion& rotation, Vector3& scale) const;
  // Pose of the shape in the frame of an ancestor (or its own) object: its position and rotation
  // left out, its scale kept. Built from local values only, so it stays put while they do.
  void PoseIn(const Transform* frame, Vector3& position, Quaternion& rotation,
              Vector3& scale) const;

  bool isTrigger_ = false;
  Vector3 center_{0.f};
  PhysicsMaterial material_;

  // Physics state, kept by the PhysicsSystem.
  PhysicsSystem* system_ = nullptr;  // set while registered
  Rigidbody* body_ = nullptr;        // the body it is placed in, or that carries its trigger
  std::unique_ptr<btCollisionShape> shape_;
  // Its own Bullet object when it is static or a trigger; a solid collider of a body lives in
  // the body's shape instead.
  std::unique_ptr<btCollisionObject> object_;
  Vector3 shapeScale_{0.f};
  Vector3 placedPosition_{0.f};  // pose last given to Bullet: world pose of its own object, or
  Quaternion placedRotation_ = QuaternionIdentity();  // pose inside its body's frame
  int childIndex_ = -1;          // index in the body's compound shape
  uint64_t seenChange_ = 0;      // the transform's change count at the last sync
  bool shapeDirty_ = true;
  bool queued_ = false;          // waiting to be (re)placed at the next flush
  bool inWorld_ = false;         // object_ is in the world
};

}  // namespace engine
