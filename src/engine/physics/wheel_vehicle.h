#pragma once
// A four-wheel car on Bullet's raycast vehicle. Move() drives, brakes and steers its
// WheelColliders, the car's speed along the ground is held under maxSpeed, and the wheel meshes
// follow their wheels. It needs a Rigidbody on its object (it adds one if there is none).

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

class btRaycastVehicle;

namespace engine {

class Rigidbody;
class Transform;
class VehicleEngineSound;
class VehicleRaycaster;
class WheelCollider;

class WheelVehicle : public Component {
 public:
  WheelVehicle();
  ~WheelVehicle() override;

  // Front left, front right, then the rear wheels; the first two steer, the others take the
  // hand brake. Left empty, the vehicle takes the WheelColliders below it in hierarchy order.
  // Destroyed or disabled wheels drop out.
  std::vector<Ref<WheelCollider>> wheelColliders;
  // One mesh per wheel, same order; a missing entry leaves that wheel without one.
  std::vector<Ref<Transform>> wheelMeshes;

  float maxSpeed = 30.f;                    // along the ground, units per second; 0 holds it still
  float fullTorqueOverAllWheels = 2500.f;   // drive torque shared by all wheels, N·m
  float reverseTorque = 500.f;
  float brakeTorque = 20000.f;
  float maxHandbrakeTorque = 30000.f;
  float maxSteerAngle = 25.f;               // degrees
  // How fast drive torque is cut while wheels spin: 0 never (full torque at all times), 1 fastest.
  float tractionControl = 1.f;

  // steering −1 (left) … 1 (right); accel 0 … 1; footbrake −1 … 0 brakes (or reverses when
  // nearly stopped), and anything from 0 up, 1 included, means no braking; handbrake 0 … 1.
  // The values hold until the next call.
  void Move(float steering, float accel, float footbrake, float handbrake);

  Rigidbody* rigidbody() const;
  // The engine-sound component on the same object, if it is still there.
  VehicleEngineSound* engineSound() const;
  // Signed speed along the car's forward axis, units per second.
  float currentSpeed() const { return currentSpeed_; }
  float currentTorque() const { return currentTorque_; }
  float accelInput() const { return accel_; }
  float brakeInput() const { return brake_; }
  // Engine revs within the current gear, 0 … 1, and the gear (0 … kGears − 1), for sound.
  static constexpr int kGears = 5;
  float revs() const { return revs_; }
  int currentGear() const { return gear_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;

  void PreStep(float dt);
  void PostStep();
  void ReleaseVehicle();
  std::vector<WheelCollider*> LiveWheels() const;
  bool Build(Rigidbody* chassis, const std::vector<WheelCollider*>& wheels);
  void SyncWheels();
  void Drive(float dt);
  void CapSpeed();

  Rigidbody* chassis_ = nullptr;  // the body the Bullet vehicle was built on
  std::unique_ptr<VehicleRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  std::vector<Ref<WheelCollider>> built_;  // the wheels of vehicle_, in its order
  float steering_ = 0.f;
  float accel_ = 0.f;
  float brake_ = 0.f;
  float handbrake_ = 0.f;
  float currentTorque_ = 0.f;
  float currentSpeed_ = 0.f;
  float revs_ = 0.f;
  int gear_ = 0;
  float lastDt_ = 0.02f;
};

}  // namespace engine
