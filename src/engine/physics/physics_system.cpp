/*
 * Mirrors the scene's colliders and bodies into a Bullet world, steps it and copies the results
 * back to the Transforms. Adding or changing a component only queues it; Flush later builds shapes
 * and Bullet objects, colliders before bodies, because placing a solid collider queues the body
 * whose shape must be rebuilt. FixedStep flushes, takes in moved Transforms, flushes again, steps
 * and writes back. The user index and user pointer on a Bullet object lead back to its component,
 * which the pair filter and the material callback rely on.
 */
#include "engine/physics/physics_system.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_vehicle.h"

namespace engine {
namespace {

// Bullet asks this callback instead of comparing groups and masks, so the groups set in AddToWorld
// do not decide which pairs form.
class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsSystem& system) : system_(system) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    return system_.ShouldPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                              static_cast<const btCollisionObject*>(b->m_clientObject));
  }

 private:
  const PhysicsSystem& system_;
};

// Each new contact point takes the average of the two colliders' materials.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                      const btCollisionObjectWrapper* b, int, int indexB) {
  const Collider* first = PhysicsSystem::ColliderOf(a->getCollisionObject(), indexA);
  const Collider* second = PhysicsSystem::ColliderOf(b->getCollisionObject(), indexB);
  // Bullet has already filled in its own values, the product of the two objects' settings; these
  // replace them. Frictions of 0.6 and 0.2 give 0.4 here, where a product would give 0.12. If
  // either collider is not found, Bullet's values stay.
  if (first && second) {
    point.m_combinedFriction = 0.5f * (first->material().friction + second->material().friction);
    point.m_combinedRestitution =
        0.5f * (first->material().bounciness + second->material().bounciness);
  }
  return true;
}

bool IsTrigger(const btCollisionObject* object) {
  return (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// The world keeps raw pointers to the four objects made before it, so the header has to declare
// them first: members are built in declaration order.
PhysicsSystem::PhysicsSystem()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                        solver_.get(), configuration_.get())),
      filter_(std::make_unique<PairFilter>(*this)),
      contacts_(std::make_unique<ContactTracker>()) {
  world_->setGravity(ToBullet(gravity_));
  // Static objects get new bounds only when they move (SyncCollider); the rest are active.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  gContactAddedCallback = CombineMaterials;
}

PhysicsSystem::~PhysicsSystem() {
  // Components leave in OnDisable before the engine drops its systems; anything still here is
  // cut loose so that it never reaches a dead world.
  for (WheelVehicle* v : vehicles_) v->ReleaseVehicle();
  for (Collider* c : colliders_) {
    if (c->inWorld_) RemoveFromWorld(c->object_.get());
    c->inWorld_ = false;
    c->system_ = nullptr;
    c->body_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_) RemoveFromWorld(b->body_.get());
    b->inWorld_ = false;
    b->system_ = nullptr;
  }
  // Members die in reverse order, so filter_ would go before world_ while the world's pair cache
  // still points at it. The reset puts the world first.
  world_.reset();
}

PhysicsSystem& PhysicsSystem::Current() { return Engine::Get().System<PhysicsSystem>(); }

void PhysicsSystem::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBullet(gravity));
}

void PhysicsSystem::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) {
    LogError("IgnoreLayerCollision: layers must be 0 to 31, got {} and {}", layerA, layerB);
    return;
  }
  // The table is symmetric: ignoring layers 3 and 5 sets bit 5 in row 3 and bit 3 in row 5, so a
  // lookup gives the same answer in either order.
  const uint32_t bitA = 1u << layerA, bitB = 1u << layerB;
  if (ignore) {
    ignoredLayers_[layerA] |= bitB;
    ignoredLayers_[layerB] |= bitA;
  } else {
    ignoredLayers_[layerA] &= ~bitB;
    ignoredLayers_[layerB] &= ~bitA;
  }
  // Pairs that Bullet already holds were judged by the old table, so the next Flush puts the
  // objects in again.
  refilter_ = true;
}

bool PhysicsSystem::GetIgnoreLayerCollision(int layerA, int layerB) const {
  if (layerA < 0 || layerA >= 32 || layerB < 0 || layerB >= 32) return false;
  return (ignoredLayers_[layerA] >> layerB) & 1u;
}

void PhysicsSystem::SceneActivated() {
  SetGravity(DefaultGravity());
  for (uint32_t& row : ignoredLayers_) {
    if (row) refilter_ = true;
    row = 0;
  }
}

// ---------------------------------------------------------------------------------------------
// Who is who

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<Collider*>(object->getUserPointer());
    case kBodyObject:
      return static_cast<Rigidbody*>(object->getUserPointer())->ColliderAtChild(childIndex);
    default:
      return nullptr;
  }
}

Rigidbody* PhysicsSystem::BodyOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<Collider*>(object->getUserPointer())->body_;
    case kBodyObject:
      return static_cast<Rigidbody*>(object->getUserPointer());
    default:
      return nullptr;
  }
}

int PhysicsSystem::LayerOf(const btCollisionObject* object) {
  switch (object->getUserIndex()) {
    case kColliderObject:
      return static_cast<Collider*>(object->getUserPointer())->gameObject()->layer();
    // Solid colliders of a body count with the body's layer, whatever layer their own objects
    // have; a trigger counts with its own.
    case kBodyObject:
      return static_cast<Rigidbody*>(object->getUserPointer())->gameObject()->layer();
    default:
      return 0;
  }
}

bool PhysicsSystem::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  Rigidbody* bodyA = BodyOf(a);
  Rigidbody* bodyB = BodyOf(b);
  if (!bodyA && !bodyB) return false;
  if (bodyA == bodyB) return false;
  if (GetIgnoreLayerCollision(LayerOf(a), LayerOf(b))) return false;
  // Comes before the movement test, so a static trigger still notices a kinematic body, while a
  // solid kinematic and static pair is refused below.
  if (IsTrigger(a) || IsTrigger(b)) return true;
  auto movesFreely = [](Rigidbody* body) {
    return body && !body->body_->isStaticOrKinematicObject();
  };
  return movesFreely(bodyA) || movesFreely(bodyB);
}

int PhysicsSystem::GroupOf(const btCollisionObject* object) {
  int kind = kDynamicGroup;
  // Tested first, as a trigger also carries the static or kinematic flag. The kind is added to
  // Bullet's default bit, so a static solid gets 1 | 64 = 65 and still matches a mask that names
  // the default group.
  if (IsTrigger(object)) {
    kind = kTriggerGroup;
  } else if (object->isStaticObject()) {
    kind = kStaticGroup;
  } else if (object->isKinematicObject()) {
    kind = kKinematicGroup;
  }
  return btBroadphaseProxy::DefaultFilter | kind;
}

// The group is worked out from the object's flags at this moment, so they must be final before the
// call. addRigidBody can also give a body the world's gravity, which is why callers run
// ApplyGravityFlag afterwards.
void PhysicsSystem::AddToWorld(btCollisionObject* object) {
  if (btRigidBody* body = btRigidBody::upcast(object)) {
    world_->addRigidBody(body, GroupOf(object), btBroadphaseProxy::AllFilter);
  } else {
    world_->addCollisionObject(object, GroupOf(object), btBroadphaseProxy::AllFilter);
  }
}

void PhysicsSystem::RemoveFromWorld(btCollisionObject* object) {
  if (btRigidBody* body = btRigidBody::upcast(object)) {
    world_->removeRigidBody(body);
  } else {
    world_->removeCollisionObject(object);
  }
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsSystem::AddCollider(Collider* collider) {
  if (collider->system_ == this) return;
  collider->system_ = this;
  collider->shapeDirty_ = true;
  colliders_.push_back(collider);
  QueueCollider(collider);
}

void PhysicsSystem::RemoveCollider(Collider* collider) {
  if (collider->system_ != this) return;
  contacts_->Forget(collider);  // while it still knows its body, whose object hears the exits
  DetachCollider(collider);
  Erase(colliders_, collider);
  if (collider->queued_) Erase(queuedColliders_, collider);
  collider->queued_ = false;
  collider->system_ = nullptr;
  contacts_->SendQueued();
}

void PhysicsSystem::QueueCollider(Collider* collider) {
  // queued_ mirrors membership of the queue, so several changes before a flush lead to one
  // placement.
  if (collider->queued_ || collider->system_ != this) return;
  collider->queued_ = true;
  queuedColliders_.push_back(collider);
}

void PhysicsSystem::AddBody(Rigidbody* body) {
  if (body->system_ == this) return;
  body->system_ = this;
  bodies_.push_back(body);
  QueueBody(body);
  // The colliders below move onto the new body.
  for (Collider* c : body->GetComponentsInChildren<Collider>()) QueueCollider(c);
}

void PhysicsSystem::RemoveBody(Rigidbody* body) {
  if (body->system_ != this) return;
  for (WheelVehicle* v : vehicles_) {
    if (v->chassis_ == body) v->ReleaseVehicle();
  }
  // Its colliders become static, or join a body further up, at the next flush.
  const std::vector<Collider*> attached = body->attached_;
  // Loops over a copy because DetachCollider erases from attached_. The colliders look for a body
  // again in Flush, when system_ is null and FindBody passes this one over.
  for (Collider* c : attached) {
    DetachCollider(c);
    QueueCollider(c);
  }
  TakeBodyOut(body);
  Erase(bodies_, body);
  // Has to follow the loop above, since detaching a solid collider can queue this very body.
  if (body->queued_) Erase(queuedBodies_, body);
  body->queued_ = false;
  body->system_ = nullptr;
}

void PhysicsSystem::QueueBody(Rigidbody* body) {
  if (body->queued_ || body->system_ != this) return;
  body->queued_ = true;
  queuedBodies_.push_back(body);
}

void PhysicsSystem::AddVehicle(WheelVehicle* vehicle) {
  if (std::find(vehicles_.begin(), vehicles_.end(), vehicle) == vehicles_.end()) {
    vehicles_.push_back(vehicle);
  }
}

void PhysicsSystem::RemoveVehicle(WheelVehicle* vehicle) {
  vehicle->ReleaseVehicle();
  Erase(vehicles_, vehicle);
}

// ---------------------------------------------------------------------------------------------
// Placing colliders and bodies in the Bullet world

void PhysicsSystem::Flush() {
  if (refilter_) {
    refilter_ = false;
    ReAddEverything();
  }
  // Repeats because placing can queue more work: when a body turns kinematic, PlaceBody queues its
  // triggers and the next round places them again. That round leaves the body alone, so the loop
  // ends.
  while (!queuedColliders_.empty() || !queuedBodies_.empty()) {
    std::vector<Collider*> colliders;
    // The swap leaves an empty queue for entries added while this batch is being placed.
    colliders.swap(queuedColliders_);
    for (Collider* c : colliders) {
      c->queued_ = false;
      PlaceCollider(c);
    }
    std::vector<Rigidbody*> bodies;
    bodies.swap(queuedBodies_);
    for (Rigidbody* b : bodies) {
      b->queued_ = false;
      PlaceBody(b);
    }
  }
}

// Starts at the collider's own object and climbs, so the nearest body registered with this system
// wins; unregistered ones are passed over.
Rigidbody* PhysicsSystem::FindBody(const Collider* collider) const {
  for (const Transform* t = collider->transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject()->components()) {
      auto* body = dynamic_cast<Rigidbody*>(component.get());
      if (body && body->system_ == this) return body;
    }
  }
  return nullptr;
}

void PhysicsSystem::DetachCollider(Collider* collider) {
  if (collider->inWorld_) {
    RemoveFromWorld(collider->object_.get());
    collider->inWorld_ = false;
  }
  if (Rigidbody* body = collider->body_) {
    Erase(body->attached_, collider);
    auto it = std::find(body->solids_.begin(), body->solids_.end(), collider);
    if (it != body->solids_.end()) {
      body->solids_.erase(it);
      // The body's shape points at this collider's: take it out until it is rebuilt.
      TakeBodyOut(body);
      QueueBody(body);
    }
    collider->body_ = nullptr;
  }
  collider->childIndex_ = -1;
}

void PhysicsSystem::PlaceCollider(Collider* collider) {
  // Must come before MakeShape: replacing shape_ may free the old shape, which by now is out of
  // the world and out of the body's shape.
  DetachCollider(collider);
  Rigidbody* body = FindBody(collider);

  // The scale as SyncCollider will see it, so that an unchanged scale compares equal.
  const bool inBody = body && !collider->isTrigger_;
  Vector3 position, scale;
  Quaternion rotation;
  if (inBody) {
    collider->PoseIn(body->transform(), position, rotation, scale);
  } else {
    collider->WorldPose(position, rotation, scale);
  }
  if (collider->shapeDirty_ || !collider->shape_ || scale != collider->shapeScale_) {
    collider->shape_ = collider->MakeShape(scale);
    collider->shapeScale_ = scale;
    collider->shapeDirty_ = false;
  }
  if (!collider->shape_) return;  // nothing to collide with

  // A trigger is recorded on the body too, but goes on to get an object of its own. A solid
  // collider ends here: Flush handles the queued body after the colliders and rebuilds its shape.
  if (body) {
    collider->body_ = body;
    body->attached_.push_back(collider);
    if (!collider->isTrigger_) {
      body->solids_.push_back(collider);
      TakeBodyOut(body);
      QueueBody(body);
      return;
    }
  }

  // A trigger, or a static collider: an object of its own.
  if (!collider->object_) {
    collider->object_ = std::make_unique<btCollisionObject>();
    collider->object_->setUserIndex(kColliderObject);
    collider->object_->setUserPointer(collider);
  }
  btCollisionObject* object = collider->object_.get();
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (collider->isTrigger_) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // A trigger on a body moves along with it, hence kinematic; one without a body is static.
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  object->setCollisionFlags(flags);
  object->setCollisionShape(collider->shape_.get());
  // Triggers stay awake so that sleeping or kinematic bodies inside them are still seen.
  object->forceActivationState(collider->isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  object->setWorldTransform(ToBullet(position, rotation));
  object->setInterpolationWorldTransform(object->getWorldTransform());
  collider->placedPosition_ = position;
  collider->placedRotation_ = rotation;
  AddToWorld(object);
  collider->inWorld_ = true;
}

// The body falls back to its empty shape before the compound is dropped, so its Bullet object is
// not left pointing at a freed shape.
void PhysicsSystem::TakeBodyOut(Rigidbody* body) {
  if (body->inWorld_) {
    RemoveFromWorld(body->body_.get());
    body->inWorld_ = false;
  }
  body->body_->setCollisionShape(body->emptyShape_.get());
  body->compound_.reset();
}

void PhysicsSystem::PlaceBody(Rigidbody* body) {
  TakeBodyOut(body);
  btRigidBody* rb = body->body_.get();
  const bool wasKinematic = body->placedKinematic_;
  body->RebuildShape();
  body->placedKinematic_ = body->isKinematic_;
  body->ApplyMassProperties();
  body->ApplyFactors();
  // A kinematic body is kept from falling asleep, as its Transform may move it at any step; once
  // dynamic again it gets ACTIVE_TAG, which lets it sleep.
  if (body->isKinematic_) {
    rb->forceActivationState(DISABLE_DEACTIVATION);
  } else if (rb->getActivationState() == DISABLE_DEACTIVATION) {
    rb->forceActivationState(ACTIVE_TAG);
  }

  Vector3 position;
  Quaternion rotation;
  body->PoseFromObject(position, rotation);
  rb->setWorldTransform(ToBullet(position, rotation));
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  // Records the Transform as seen, so the next SyncFromTransforms does not take it for a move by
  // game code.
  body->writtenPosition_ = body->transform()->position();
  body->writtenRotation_ = body->transform()->rotation();
  AddToWorld(rb);
  body->ApplyGravityFlag();
  body->inWorld_ = true;

  // Its triggers pair differently once the body changes kind.
  if (wasKinematic != body->placedKinematic_) {
    for (Collider* c : body->attached_) {
      // inWorld_ picks out the triggers, as solid parts have no object of their own in the world.
      // Placing them again makes Bullet ask the filter afresh.
      if (c->inWorld_) QueueCollider(c);
    }
  }
}

// Removing an object drops its pairs from Bullet's cache, and adding it runs the filter anew.
// Objects out of the world are skipped because they meet the filter when they are placed.
void PhysicsSystem::ReAddEverything() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    RemoveFromWorld(b->body_.get());
    AddToWorld(b->body_.get());
    b->ApplyGravityFlag();
  }
  for (Collider* c : colliders_) {
    if (!c->inWorld_) continue;
    RemoveFromWorld(c->object_.get());
    AddToWorld(c->object_.get());
  }
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsSystem::FixedStep(float dt) {
  Flush();
  SyncFromTransforms();
  Flush();  // colliders whose scale changed
  for (WheelVehicle* v : vehicles_) v->PreStep(dt);
  // With zero substeps Bullet takes one step of exactly dt, with no accumulated time and no
  // interpolation, so WriteBack reads the step's own result.
  world_->stepSimulation(dt, 0, dt);
  ++steps_;
  WriteBack();
  const std::vector<WheelVehicle*> vehicles = vehicles_;
  for (WheelVehicle* v : vehicles) v->PostStep();
  contacts_->Update(*dispatcher_);
}

void PhysicsSystem::SyncFromTransforms() {
  for (Rigidbody* b : bodies_) {
    if (!b->inWorld_) continue;
    btRigidBody* rb = b->body_.get();
    const Transform* t = b->transform();
    if (b->placedKinematic_) {
      Vector3 position;
      Quaternion rotation;
      b->PoseFromObject(position, rotation);
      // The interpolation transform is left at the old pose on purpose: Bullet derives a kinematic
      // body's velocity from the difference. A move of 0.1 in a step of 0.02 s gives 5 units per
      // second, which pushes what it touches.
      rb->setWorldTransform(ToBullet(position, rotation));
    } else {
      const Vector3 p = t->position();
      const Quaternion q = t->rotation();
      // An exact comparison works because WriteBack stores the pose as read back from the
      // Transform; any difference comes from elsewhere.
      if (p != b->writtenPosition_ || q != b->writtenRotation_) {
        // Game code moved the object: the body jumps there and keeps its velocity.
        const btTransform pose = ToBullet(p + q * b->centerOfMass_, q);
        rb->setWorldTransform(pose);
        rb->setInterpolationWorldTransform(pose);
        rb->activate(true);
        b->writtenPosition_ = p;
        b->writtenRotation_ = q;
      }
      // Velocity changes asked for since the last step. The factors mask locked axes: a change of
      // (2, 3, 0) with a linear factor of (1, 0, 1) adds (2, 0, 0). Waking the body matters, as a
      // sleeping one would not move.
      if (b->pendingVelocity_ != Vector3(0.f) || b->pendingAngularVelocity_ != Vector3(0.f)) {
        rb->setLinearVelocity(rb->getLinearVelocity() +
                              ToBullet(b->pendingVelocity_) * rb->getLinearFactor());
        rb->setAngularVelocity(rb->getAngularVelocity() +
                               ToBullet(b->pendingAngularVelocity_) * rb->getAngularFactor());
        rb->activate(true);
      }
    }
    // Cleared for kinematic bodies as well, so changes asked for while kinematic are dropped and
    // do not fire later.
    b->pendingVelocity_ = Vector3(0.f);
    b->pendingAngularVelocity_ = Vector3(0.f);
    b->preStepVelocity_ = ToEngine(rb->getLinearVelocity());
    // Lets WriteBack copy the final pose of a body that falls asleep during the step.
    b->activeBeforeStep_ = rb->isActive();
  }
  for (Collider* c : colliders_) SyncCollider(c);
  for (Rigidbody* b : bodies_) {
    if (b->compoundMoved_ && b->compound_) {
      // SyncCollider moves children without renewing the compound's bounds, so that several moved
      // parts cost one recalculation here.
      b->compound_->recalculateLocalAabb();
      b->body_->activate(true);
    }
    b->compoundMoved_ = false;
  }
}

void PhysicsSystem::SyncCollider(Collider* c) {
  // A queued collider gets its pose from PlaceCollider in the flush that follows.
  if (!c->shape_ || c->queued_) return;
  // Nothing on the way to the root moved: the pose given to Bullet still holds.
  const uint64_t change = c->transform()->changeCount();
  if (change == c->seenChange_) return;
  c->seenChange_ = change;
  Vector3 position, scale;
  Quaternion rotation;
  if (c->inWorld_) {
    // Its own object follows its Transform.
    c->WorldPose(position, rotation, scale);
    if (scale != c->shapeScale_) {
      // A new scale needs a new shape, which the second Flush in FixedStep builds before the step.
      QueueCollider(c);
      return;
    }
    if (position == c->placedPosition_ && rotation == c->placedRotation_) return;
    c->placedPosition_ = position;
    c->placedRotation_ = rotation;
    btCollisionObject* object = c->object_.get();
    object->setWorldTransform(ToBullet(position, rotation));
    // An object without a body needs its bounds renewed by hand, since the world does not refresh
    // inactive ones. A trigger on a body is kinematic and kept awake, so Bullet renews its bounds
    // during the step.
    if (!c->body_) {
      object->setInterpolationWorldTransform(object->getWorldTransform());
      world_->updateSingleAabb(object);
    }
    return;
  }
  Rigidbody* body = c->body_;
  if (!body || c->childIndex_ < 0) return;
  // A part of a body: follows its place in the body's object.
  c->PoseIn(body->transform(), position, rotation, scale);
  if (scale != c->shapeScale_) {
    QueueCollider(c);
    return;
  }
  if (position == c->placedPosition_ && rotation == c->placedRotation_) return;
  c->placedPosition_ = position;
  c->placedRotation_ = rotation;
  if (body->compound_) {
    // Child poses are relative to the centre of mass: a part at x = 1.5 in a body whose centre is
    // at x = 0.5 sits at 1.0. The false puts off the bounds until SyncFromTransforms has seen all
    // colliders.
    body->compound_->updateChildTransform(
        c->childIndex_, ToBullet(position - body->centerOfMass_, rotation), false);
    body->compoundMoved_ = true;
  } else {
    QueueBody(body);  // a single shape that now sits off the body's centre
  }
}

void PhysicsSystem::WriteBack() {
  for (Rigidbody* b : bodies_) {
    // A kinematic body is led by its Transform, so there is nothing to copy back.
    if (!b->inWorld_ || b->placedKinematic_) continue;
    btRigidBody* rb = b->body_.get();
    if (!rb->isActive() && !b->activeBeforeStep_) continue;
    const btTransform& pose = rb->getWorldTransform();
    const Quaternion q = glm::normalize(ToEngine(pose.getRotation()));
    // Undoes the shift in SyncFromTransforms, as Bullet's origin is the centre of mass. With the
    // centre at (0, -0.5, 0), no rotation and a Bullet origin at y = 2, the Transform goes to y =
    // 2.5.
    const Vector3 p = ToEngine(pose.getOrigin()) - q * b->centerOfMass_;
    Transform* t = b->transform();
    t->SetPositionAndRotation(p, q);
    // Read back instead of storing p and q, because the Transform may return slightly different
    // values, which would look like a move at the next step.
    b->writtenPosition_ = t->position();
    b->writtenRotation_ = t->rotation();
  }
}

}  // namespace engine
