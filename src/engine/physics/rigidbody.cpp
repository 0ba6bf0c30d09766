/*
 * Wraps one Bullet rigid body whose origin is the centre of mass, not the object's origin. Drag,
 * constraints and the gravity setting reach Bullet at once, while kinematic and centre of mass
 * changes are queued with the PhysicsSystem. Forces go to Bullet's accumulators, but impulses and
 * velocity changes wait in pending fields. RebuildShape works out inertia per unit of mass and
 * ApplyMassProperties scales it by the mass, so a rebuild needs ApplyMassProperties after it
 * before Bullet sees the new inertia.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/time/time.h"

namespace engine {
namespace {

// Bullet reads a mass of zero as an immovable body, so SetMass stays above it.
constexpr float kMinMass = 1e-4f;
constexpr int kGyroscopicFlags = BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD |
                                 BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;

// Bullet damps by (1 - d)^dt; drag keeps (1 - drag × dt) of the speed each fixed step.
float BulletDamping(float drag) {
  const float dt = Time::kFixedDeltaTime;
  const float kept = 1.f - std::max(drag, 0.f) * dt;
  // Drag this strong stops the body within one step; a negative base would also make the power
  // below NaN.
  if (kept <= 0.f) return 1.f;
  // If the step were 0.02 s, drag 5 would keep 0.9 per step and give 1 - 0.9^50, about 0.995.
  // Bullet raises the remaining 0.005 to the power 0.02 and is back at 0.9.
  return 1.f - std::pow(kept, 1.f / dt);
}

// Principal moments of a shape per unit of its own mass.
btVector3 ShapeInertia(const btCollisionShape& shape, float mass) {
  btVector3 inertia(0, 0, 0);
  if (shape.isConcave()) {
    // Bullet has no inertia for meshes: take the box around it.
    btVector3 min, max;
    shape.getAabb(btTransform::getIdentity(), min, max);
    const btVector3 s = max - min;
    // Solid box formula, m/12 times the sum of the two other sides squared: a 2 × 1 × 4 box of
    // mass 1 gets (1 + 16) / 12, about 1.42, about x.
    inertia = btVector3(s.y() * s.y() + s.z() * s.z(), s.x() * s.x() + s.z() * s.z(),
                        s.x() * s.x() + s.y() * s.y()) * (mass / 12.f);
  } else {
    shape.calculateLocalInertia(mass, inertia);
  }
  return inertia;
}

}  // namespace

Rigidbody::Rigidbody() : emptyShape_(std::make_unique<btEmptyShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(),
                                                ToBullet(inertiaPerMass_ * mass_));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserIndex(PhysicsSystem::kBodyObject);
  // Leads from the Bullet object back to this Rigidbody, so the pointer holds only while this
  // object stays at its address.
  body_->setUserPointer(this);
  // Bullet calls its contact-added callback only for contacts in which an object carries this
  // flag.
  body_->setCollisionFlags(body_->getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  // Bullet's defaults put slow bodies to sleep far too early for a game.
  body_->setSleepingThresholds(0.1f, 0.1f);
  ApplyDamping();
}

Rigidbody::~Rigidbody() {
  if (system_) system_->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsSystem::Current().AddBody(this); }

void Rigidbody::OnDisable() {
  if (system_) system_->RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
  mass_ = std::max(mass, kMinMass);
  // A body placed as kinematic has zero mass in Bullet, so the new mass is only stored. Otherwise
  // the stored inertia per mass is rescaled, with no need to rebuild the shape.
  if (!placedKinematic_) ApplyMassProperties();
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.f);
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.f);
  ApplyDamping();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  // AddForce and AddTorque obey this at once, while placedKinematic_ is left as it is here.
  isKinematic_ = kinematic;
  if (system_) system_->QueueBody(this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplyGravityFlag();
}

Vector3 Rigidbody::velocity() const { return ToEngine(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& velocity) {
  // The factor is 0 on frozen axes: with Y frozen, (3, 5, 0) becomes (3, 0, 0).
  body_->setLinearVelocity(ToBullet(velocity) * body_->getLinearFactor());
  if (!placedKinematic_) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return ToEngine(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  body_->setAngularVelocity(ToBullet(velocity) * body_->getAngularFactor());
  if (!placedKinematic_) body_->activate(true);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  ApplyFactors();
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  centerOfMass_ = local;
  centerOfMassSet_ = true;
  // Child shapes are stored relative to the centre of mass, so moving it means placing the body
  // again.
  if (system_) system_->QueueBody(this);
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  if (system_) system_->QueueBody(this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (inWorld_) return ToEngine(body_->getCenterOfMassPosition());
  Vector3 position;
  Quaternion rotation;
  PoseFromObject(position, rotation);
  return position;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(ToBullet(force));
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(ToBullet(force * mass_));
      break;
    case ForceMode::Impulse:
      // A 10 newton-second impulse on a mass of 2 adds 5 units per second.
      pendingVelocity_ += force / mass_;
      break;
    case ForceMode::VelocityChange:
      pendingVelocity_ += force;
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  const float dt = Time::kFixedDeltaTime;
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(ToBullet(torque));
      break;
    case ForceMode::Acceleration:
      // One step's worth of angular acceleration, added directly as velocity so that the inertia
      // plays no part.
      pendingAngularVelocity_ += torque * dt;
      break;
    case ForceMode::Impulse:
      // The world-space inverse inertia turns angular momentum into angular velocity, so the
      // result depends on the body's shape and current orientation.
      pendingAngularVelocity_ += ToEngine(body_->getInvInertiaTensorWorld() * ToBullet(torque));
      break;
    case ForceMode::VelocityChange:
      pendingAngularVelocity_ += torque;
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& centre, float radius,
                                  float upwardsModifier, ForceMode mode) {
  const Vector3 com = worldCenterOfMass();
  const float distance = glm::length(com - centre);
  if (radius > 0.f && distance > radius) return;
  // Fading uses the distance to the real centre; only the direction uses the lowered one. Force
  // 100 with radius 10 at distance 4 pushes with 60.
  const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
  const Vector3 away = com - (centre - Vector3(0.f, upwardsModifier, 0.f));
  const float length = glm::length(away);
  // With the centre of mass on the lowered centre there is no direction to normalise, so the push
  // goes straight up.
  const Vector3 direction = length > 1e-6f ? away / length : Vector3(0.f, 1.f, 0.f);
  AddForce(direction * (force * falloff), mode);
}

void Rigidbody::WakeUp() { body_->activate(true); }

void Rigidbody::Sleep() {
  if (placedKinematic_) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::PoseFromObject(Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  rotation = t->rotation();
  // The offset is rotated but not scaled, since centerOfMass_ is already in world units: an
  // upright object at height 2 with offset (0, -0.5, 0) has its body frame at 1.5.
  position = t->position() + rotation * centerOfMass_;
}

Collider* Rigidbody::ColliderAtChild(int index) const {
  if (solids_.empty()) return nullptr;
  // Without a compound the body has a single shape, so the index names no child and the first
  // collider stands for it.
  if (!compound_ || index < 0 || index >= static_cast<int>(solids_.size())) return solids_[0];
  return solids_[index];
}

void Rigidbody::RebuildShape() {
  // The body must let go of the compound before it is freed, or it would hold a dangling shape
  // pointer.
  body_->setCollisionShape(emptyShape_.get());
  compound_.reset();

  // Where each solid collider sits in the body, and its share of the mass.
  const size_t n = solids_.size();
  std::vector<float> volumes(n);
  float totalVolume = 0.f;
  for (size_t i = 0; i < n; ++i) {
    Collider* c = solids_[i];
    Vector3 scale;
    c->PoseIn(transform(), c->placedPosition_, c->placedRotation_, scale);
    // Matches the order in which children are added below, which ColliderAtChild relies on.
    c->childIndex_ = static_cast<int>(i);
    volumes[i] = std::max(c->Volume(c->shapeScale_), 0.f);
    totalVolume += volumes[i];
  }
  auto share = [&](size_t i) {
    // Volumes 3 and 1 give shares 0.75 and 0.25; if no collider has volume, all count equally.
    return totalVolume > 0.f ? volumes[i] / totalVolume : 1.f / static_cast<float>(n);
  };
  if (!centerOfMassSet_) {
    centerOfMass_ = Vector3(0.f);
    for (size_t i = 0; i < n; ++i) centerOfMass_ += solids_[i]->placedPosition_ * share(i);
  }

  if (n == 0) {
    inertiaPerMass_ = Vector3(1.f / 6.f);  // a unit cube
    return;
  }
  const Collider* only = solids_[0];
  // The bare shape fits only when its frame equals the body frame. A lone collider has share 1, so
  // the automatic centre matches its position exactly and only its rotation can force a compound.
  if (n == 1 && only->placedPosition_ == centerOfMass_ &&
      only->placedRotation_ == QuaternionIdentity()) {
    body_->setCollisionShape(only->shape_.get());
    inertiaPerMass_ = ToEngine(ShapeInertia(*only->shape_, 1.f));
    return;
  }

  compound_ = std::make_unique<btCompoundShape>(true, static_cast<int>(n));
  Vector3 inertia(0.f);
  for (size_t i = 0; i < n; ++i) {
    const Collider* c = solids_[i];
    const Vector3 offset = c->placedPosition_ - centerOfMass_;
    compound_->addChildShape(ToBullet(offset, c->placedRotation_), c->shape_.get());
    // The child's moments turned into the body's axes, then moved to the centre of mass.
    const float m = share(i);
    const Vector3 own = ToEngine(ShapeInertia(*c->shape_, m));
    const glm::mat3 r = glm::mat3_cast(c->placedRotation_);
    for (int axis = 0; axis < 3; ++axis) {
      float moment = 0.f;
      for (int j = 0; j < 3; ++j) moment += r[j][axis] * r[j][axis] * own[j];
      // Squared distance from this axis, for the parallel axis theorem. An offset of (0, 3, 4)
      // gives 25, 16 and 9, so a share of 0.5 adds 12.5, 8 and 4.5.
      const float d2 = glm::dot(offset, offset) - offset[axis] * offset[axis];
      inertia[axis] += moment + m * d2;
    }
  }
  // Bullet takes a zero moment as infinite and would never turn the body about that axis.
  inertiaPerMass_ = glm::max(inertia, Vector3(1e-6f));
  body_->setCollisionShape(compound_.get());
}

void Rigidbody::ApplyMassProperties() {
  int flags = body_->getCollisionFlags();
  if (isKinematic_) {
    body_->setMassProps(0.f, btVector3(0, 0, 0));
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    body_->setMassProps(mass_, ToBullet(inertiaPerMass_ * mass_));
    flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  // setMassProps changes the static flag itself, so flags is written last to settle both bits.
  body_->setCollisionFlags(flags);
  // setMassProps leaves the world-space tensor stale, and AddTorque reads it for impulses.
  body_->updateInertiaTensor();
}

void Rigidbody::ApplyDamping() {
  body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
}

void Rigidbody::ApplyFactors() {
  auto keep = [&](RigidbodyConstraints flag) { return HasAny(constraints_, flag) ? 0.f : 1.f; };
  const btVector3 linear(keep(RigidbodyConstraints::FreezePositionX),
                         keep(RigidbodyConstraints::FreezePositionY),
                         keep(RigidbodyConstraints::FreezePositionZ));
  const btVector3 angular(keep(RigidbodyConstraints::FreezeRotationX),
                          keep(RigidbodyConstraints::FreezeRotationY),
                          keep(RigidbodyConstraints::FreezeRotationZ));
  body_->setLinearFactor(linear);
  body_->setAngularFactor(angular);
  // The factors only scale later changes, so motion already under way on a frozen axis is removed
  // here.
  body_->setLinearVelocity(body_->getLinearVelocity() * linear);
  body_->setAngularVelocity(body_->getAngularVelocity() * angular);
  // Gyroscopic terms bypass the angular factor, so a body with a frozen axis goes without them.
  int flags = body_->getFlags();
  if (HasAny(constraints_, RigidbodyConstraints::FreezeRotation)) {
    flags &= ~kGyroscopicFlags;
  } else {
    flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
  }
  body_->setFlags(flags);
}

void Rigidbody::ApplyGravityFlag() {
  int flags = body_->getFlags();
  if (useGravity_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    // Bullet hands out world gravity only when a body is added or the world's gravity changes, so
    // turning it back on must set it here.
    if (system_ && !placedKinematic_) body_->setGravity(ToBullet(system_->gravity()));
  } else {
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    // The flag only keeps the world from assigning gravity; the value the body already holds must
    // be cleared too.
    body_->setGravity(btVector3(0, 0, 0));
  }
}

}  // namespace engine
