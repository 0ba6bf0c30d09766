/*
 * Casts a wheel ray through the Bullet world and reports the closest object that passes the
 * callback's filter.
 */
#include "engine/physics/vehicle_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_system.h"

namespace engine {
namespace {

class GroundCallback : public btCollisionWorld::ClosestRayResultCallback {
 public:
  GroundCallback(const btVector3& from, const btVector3& to, const PhysicsSystem& system,
                 const btCollisionObject& chassis)
      : ClosestRayResultCallback(from, to), system_(system), chassis_(chassis) {}

  // Replaces Bullet's own group and mask test. Objects without contact response, such as triggers,
  // are passed over, so a wheel does not rest on them.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &chassis_ && object->hasContactResponse() &&
           system_.ShouldPair(&chassis_, object);
  }

 private:
  const PhysicsSystem& system_;
  const btCollisionObject& chassis_;
};

}  // namespace

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
  GroundCallback callback(from, to, system_, chassis_);
  world_.rayTest(from, to, callback);
  // A null return tells Bullet's vehicle that the wheel is in the air; result is left untouched.
  if (!callback.hasHit()) return nullptr;
  result.m_hitPointInWorld = callback.m_hitPointWorld;
  result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
  // Runs from 0 at from to 1 at to, so a hit halfway gives 0.5.
  result.m_distFraction = callback.m_closestHitFraction;
  return const_cast<btCollisionObject*>(callback.m_collisionObject);
}

}  // namespace engine
