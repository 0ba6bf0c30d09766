#pragma once
// Finds the ground under a WheelVehicle's wheels: the nearest solid collider that the car's body
// may touch, never the car itself or a trigger.

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btCollisionObject;
class btCollisionWorld;

namespace engine {

class PhysicsSystem;

class VehicleRaycaster : public btVehicleRaycaster {
 public:
  VehicleRaycaster(const PhysicsSystem& system, btCollisionWorld& world,
                   const btCollisionObject& chassis)
      : system_(system), world_(world), chassis_(chassis) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override;

 private:
  const PhysicsSystem& system_;
  btCollisionWorld& world_;
  const btCollisionObject& chassis_;
};

}  // namespace engine
