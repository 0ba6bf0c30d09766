#include "minigames/wheelscale/base_car.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/vehicle_engine_sound.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"
#include "engine/time/time.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace WheelScale {

void BaseCar::Init() {
  m_Car = GetComponent<engine::WheelVehicle>();
  timer = 0.f;
  carRigid = m_Car ? m_Car->rigidbody() : GetComponent<engine::Rigidbody>();
}

bool BaseCar::CanDrive() const {
  const engine::WheelVehicle* car = m_Car;
  return isMove && car && !car->gameObject()->destroyRequested();
}

void BaseCar::FixedUpdate() {
  if (isMove) {
    Move();
  } else if (engine::Rigidbody* body = carRigid) {
    body->AddForce(engine::Vector3(0.f, -kPressDownForce, 0.f));
  }
}

void BaseCar::Move() {
  const WheelScaleGameMgr* manager = WheelScaleGameMgr::instance;
  if (!manager || !manager->IsStartMove() || !CanDrive()) return;
  m_Car->Move(0.f, 1.f, 1.f, 0.f);

  engine::Transform* t = transform();
  const engine::Vector3 euler = t->localEulerAngles();
  const float pitch = euler.x - 180.f > 0.f ? euler.x - 360.f : euler.x;
  const float roll = euler.z;

  if (engine::Rigidbody* body = carRigid) {
    engine::Vector3 v = body->velocity();
    v.y = std::clamp(v.y, kMinVerticalSpeed, kMaxVerticalSpeed);
    body->SetVelocity(v);
  }
  const engine::Quaternion held =
      engine::Euler(std::clamp(pitch, -kMaxPitch, kMaxPitch), kHeading, roll);
  t->SetLocalRotation(
      engine::Lerp(t->localRotation(), held, engine::Time::fixedDeltaTime() * kTurnRate));
}

void BaseCar::SpeedUp() {
  if (!CanDrive()) return;
  m_Car->tractionControl = 0.f;
  m_Car->maxSpeed = kBoostTopSpeed;
  m_Car->fullTorqueOverAllWheels = kBoostTorque;
}

void BaseCar::StopSpeed() {
  isMove = false;
  for (engine::WheelCollider* wheel : GetComponentsInChildren<engine::WheelCollider>(true)) {
    engine::Destroy(wheel);
  }
  if (engine::WheelVehicle* car = m_Car) {
    if (engine::VehicleEngineSound* sound = car->engineSound()) engine::Destroy(sound);
    engine::Destroy(car);
  }
  m_Car.reset();
  timer = 2.f;
}

void BaseCar::CarFlameout() {
  if (!CanDrive()) return;
  m_Car->fullTorqueOverAllWheels = 0.f;
  m_Car->maxSpeed = 0.f;
}

}  // namespace WheelScale
