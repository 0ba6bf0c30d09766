#pragma once
// The current engine's physics world on Bullet: keeps it in step with the colliders and bodies of
// the scene, runs one Bullet step per fixed step and sends the trigger and collision hooks.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/math/math.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace engine {

class Collider;
class ContactTracker;
class Rigidbody;
class WheelVehicle;

class PhysicsSystem : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  // The current engine's system, made on first use.
  static PhysicsSystem& Current();
  static Vector3 DefaultGravity() { return Vector3(0.f, -9.81f, 0.f); }

  // Gravity and the layer switches belong to the running scene: both go back to their defaults
  // whenever a scene is activated.
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  uint64_t stepCount() const { return steps_; }

  void FixedStep(float dt) override;
  void SceneActivated() override;

  // Brings Bullet up to date with colliders and bodies added, removed or changed since the last
  // step. Steps and queries call it first.
  void Flush();
  btDiscreteDynamicsWorld& world() { return *world_; }

  // Book-keeping for the components: registered while enabled on an active object.
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void QueueCollider(Collider* collider);
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void QueueBody(Rigidbody* body);
  void AddVehicle(WheelVehicle* vehicle);
  void RemoveVehicle(WheelVehicle* vehicle);

  // What a Bullet object stands for. childIndex picks the collider of a compound body (-1 when
  // unknown); triggers and static colliders are their own objects.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
  static Rigidbody* BodyOf(const btCollisionObject* object);
  static int LayerOf(const btCollisionObject* object);

  // Whether two Bullet objects may touch: never two static ones or two parts of one body, not
  // across switched-off layers, and solid pairs only when one of them moves freely.
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

  // What a Bullet object's user index says it stands for.
  static constexpr int kColliderObject = 1;
  static constexpr int kBodyObject = 2;
  // Bullet filter groups: Bullet's own are the low bits, ours start at 1 << 6.
  static constexpr int kStaticGroup = 1 << 6;
  static constexpr int kKinematicGroup = 1 << 7;
  static constexpr int kDynamicGroup = 1 << 8;
  static constexpr int kTriggerGroup = 1 << 9;

 private:
  void PlaceCollider(Collider* collider);
  void DetachCollider(Collider* collider);
  void PlaceBody(Rigidbody* body);
  void TakeBodyOut(Rigidbody* body);
  static int GroupOf(const btCollisionObject* object);
  void AddToWorld(btCollisionObject* object);
  void RemoveFromWorld(btCollisionObject* object);
  void ReAddEverything();
  Rigidbody* FindBody(const Collider* collider) const;
  void SyncFromTransforms();
  void SyncCollider(Collider* collider);
  void WriteBack();

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<ContactTracker> contacts_;

  std::vector<Collider*> colliders_;
  std::vector<Rigidbody*> bodies_;
  std::vector<WheelVehicle*> vehicles_;
  std::vector<Collider*> queuedColliders_;
  std::vector<Rigidbody*> queuedBodies_;
  std::array<uint32_t, 32> ignoredLayers_{};  // bit b of entry a: layers a and b pass through
  Vector3 gravity_ = DefaultGravity();
  bool queriesHitTriggers_ = true;
  bool refilter_ = false;
  uint64_t steps_ = 0;
};

}  // namespace engine
