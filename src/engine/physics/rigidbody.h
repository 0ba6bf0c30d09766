#pragma once
// Puts its object under the physics simulation: mass, velocity, forces, gravity, frozen axes. The
// colliders on the object and its children are the body's shape.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsSystem;

enum class ForceMode {
  Force,          // newtons, applied over the next step (mass matters)
  Acceleration,   // units/s², applied over the next step (mass does not matter)
  Impulse,        // newton-seconds, a change of momentum at the next step
  VelocityChange  // units/s, a change of velocity at the next step
};

// Axes frozen in world space. Values can be or-ed together.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int>(a) &
                                            static_cast<int>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return static_cast<int>(set & flags) != 0;
}

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  // Linear and angular damping per second: each step keeps (1 - drag × step) of the speed.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);

  // A kinematic body ignores forces and gravity and follows its Transform, pushing dynamic bodies
  // out of its way.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);

  // Velocity of the centre of mass, units per second.
  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  // Radians per second about the world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity);

  RigidbodyConstraints constraints() const { return constraints_; }
  // Freezing an axis also stops any motion along or about it.
  void SetConstraints(RigidbodyConstraints constraints);

  // In the object's local axes, world units from its origin. Until it is set, the centre of mass
  // is the volume-weighted centre of the body's solid colliders, taken when they are placed.
  Vector3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const Vector3& local);
  // Back to the automatic centre of mass.
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // Forces, impulses and velocity changes take effect at the next physics step, so velocity()
  // reads the old value until then. A kinematic body ignores them.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `centre` along the line to the centre of mass, fading linearly to nothing
  // at `radius` (no fading with radius 0). Bodies farther than the radius are not touched.
  // upwardsModifier moves the centre down by that much, which lifts the push.
  void AddExplosionForce(float force, const Vector3& centre, float radius,
                         float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);

  void WakeUp();
  void Sleep();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ContactTracker;
  friend class PhysicsSystem;
  friend class WheelVehicle;

  // Shape, mass and inertia from the solid colliders placed in this body.
  void RebuildShape();
  void ApplyMassProperties();
  void ApplyDamping();
  void ApplyFactors();
  void ApplyGravityFlag();
  // Body frame (at the centre of mass) from the object's pose, and back.
  void PoseFromObject(Vector3& position, Quaternion& rotation) const;
  Collider* ColliderAtChild(int index) const;

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  Vector3 centerOfMass_{0.f};
  bool centerOfMassSet_ = false;

  // Physics state, kept by the PhysicsSystem.
  PhysicsSystem* system_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCollisionShape> emptyShape_;  // a body with no solid collider
  std::unique_ptr<btCompoundShape> compound_;
  std::vector<Collider*> solids_;    // solid colliders in its shape, in child order
  std::vector<Collider*> attached_;  // every collider placed on this body, triggers included
  Vector3 inertiaPerMass_{1.f};
  Vector3 pendingVelocity_{0.f};     // impulses and velocity changes waiting for the step
  Vector3 pendingAngularVelocity_{0.f};
  Vector3 preStepVelocity_{0.f};     // velocity before the last step (for collision reports)
  Vector3 writtenPosition_{0.f};     // object pose the last step wrote, to see game code moving it
  Quaternion writtenRotation_ = QuaternionIdentity();
  bool queued_ = false;
  bool inWorld_ = false;
  bool placedKinematic_ = false;
  bool compoundMoved_ = false;       // a child collider moved inside the body
  bool activeBeforeStep_ = false;
};

}  // namespace engine
