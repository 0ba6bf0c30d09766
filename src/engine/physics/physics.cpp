/*
 * Answers ray and sphere queries by running Bullet's own tests with callbacks that filter the
 * results, and forwards the settings to the current PhysicsSystem. A query flushes the system
 * first, then builds a QueryFilter that its callback consults twice: coarsely per object before
 * Bullet tests its shape, and exactly per collider once a hit names one. The callbacks keep a
 * reference to the filter, so it has to outlive them.
 */
#include "engine/physics/physics.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Bullet needs an end point; farther than any level reaches.
constexpr float kLongestRay = 1e6f;

class QueryFilter {
 public:
  // UseGlobal is resolved once here, so the setting holds for the whole query.
  QueryFilter(int layerMask, QueryTriggerInteraction triggers)
      : layerMask_(layerMask),
        hitTriggers_(triggers == QueryTriggerInteraction::UseGlobal
                         ? PhysicsSystem::Current().queriesHitTriggers()
                         : triggers == QueryTriggerInteraction::Collide) {}

  bool Accepts(const Collider* c) const {
    if (!c) return false;
    const int layer = c->gameObject()->layer();
    // The range test keeps the shift defined: layers outside 0 to 31 match no mask. With mask ~(1
    // << 2), layer 2 is refused and layer 3 accepted.
    if (layer < 0 || layer >= 32 || !((layerMask_ >> layer) & 1)) return false;
    return hitTriggers_ || !c->isTrigger();
  }
  // A body's colliders are tested one by one once Bullet reports which was hit.
  bool MayAccept(const btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == PhysicsSystem::kBodyObject) return true;
    return Accepts(PhysicsSystem::ColliderOf(object, -1));
  }

 private:
  int layerMask_;
  bool hitTriggers_;
};

class RayCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
      : ClosestRayResultCallback(from, to), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayAccept(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 means no part was
    // named.
    const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsSystem::ColliderOf(result.m_collisionObject, child);
    // Returning the fraction unchanged leaves the ray at its present length, so a refused collider
    // does not hide one behind it.
    if (!filter_.Accepts(c)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorld ? result.m_hitNormalLocal
                      : result.m_collisionObject->getWorldTransform().getBasis() *
                            result.m_hitNormalLocal;
    // A ray that starts inside a shape leaves it through a face turned away from the origin.
    if (result.m_hitFraction <= 0.f || normal.dot(m_rayToWorld - m_rayFromWorld) >= 0.f) {
      return m_closestHitFraction;
    }
    // The base call shortens the ray to this hit, so later results are no farther and the last
    // collider stored is the nearest.
    collider = c;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  Collider* collider = nullptr;

 private:
  const QueryFilter& filter_;
};

class SphereCallback : public btCollisionWorld::ContactResultCallback {
 public:
  SphereCallback(const btCollisionObject& probe, const QueryFilter& filter)
      : probe_(probe), filter_(filter) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.MayAccept(proxy); }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int indexA,
                           const btCollisionObjectWrapper* b, int, int indexB) override {
    // Bullet may pass the probe as either object, so the collider is taken from the other side.
    const bool probeFirst = a->getCollisionObject() == &probe_;
    Collider* c = probeFirst ? PhysicsSystem::ColliderOf(b->getCollisionObject(), indexB)
                             : PhysicsSystem::ColliderOf(a->getCollisionObject(), indexA);
    // One collider can report several contact points; the search keeps it listed once.
    if (filter_.Accepts(c) && std::find(found.begin(), found.end(), c) == found.end()) {
      found.push_back(c);
    }
    return 0.f;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& probe_;
  const QueryFilter& filter_;
};

}  // namespace

Vector3 Physics::gravity() { return PhysicsSystem::Current().gravity(); }

void Physics::SetGravity(const Vector3& gravity) { PhysicsSystem::Current().SetGravity(gravity); }

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  const Vector3 unit = Normalized(direction);
  // The default infinite distance becomes 1e6, giving Bullet a finite end point.
  const float length = std::min(maxDistance, kLongestRay);
  // Written as a negation so that a NaN length is refused along with zero and negative ones.
  if (unit == Vector3(0.f) || !(length > 0.f)) return false;
  PhysicsSystem& system = PhysicsSystem::Current();
  system.Flush();
  const btVector3 from = ToBullet(origin), to = ToBullet(origin + unit * length);
  const QueryFilter filter(layerMask, triggers);
  RayCallback callback(from, to, filter);
  system.world().rayTest(from, to, callback);
  if (!callback.collider) return false;
  hit.point = ToEngine(callback.m_hitPointWorld);
  hit.normal = Normalized(ToEngine(callback.m_hitNormalWorld));
  // The fraction is of the ray actually cast: 0.25 of a 40 unit ray is 10 units, whatever the
  // length of direction was.
  hit.distance = callback.m_closestHitFraction * length;
  hit.collider = callback.collider;
  hit.rigidbody = callback.collider->attachedRigidbody();
  // With a body, the transform is the body's, even when the collider sits on another object.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
  return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  // Refuses NaN as well as negative radii.
  if (!(radius >= 0.f)) return {};
  PhysicsSystem& system = PhysicsSystem::Current();
  system.Flush();
  // A radius of 0 still queries, as a sphere of 0.0001, so it works as a point test.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world; it lives on the stack for this one contactTest.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
  const QueryFilter filter(layerMask, triggers);
  SphereCallback callback(probe, filter);
  system.world().contactTest(&probe, callback);
  return callback.found;
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  PhysicsSystem::Current().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  return PhysicsSystem::Current().GetIgnoreLayerCollision(layerA, layerB);
}

bool Physics::queriesHitTriggers() { return PhysicsSystem::Current().queriesHitTriggers(); }

void Physics::SetQueriesHitTriggers(bool hit) { PhysicsSystem::Current().SetQueriesHitTriggers(hit); }

}  // namespace engine
