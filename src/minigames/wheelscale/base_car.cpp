/*
 * Moves a wheel-scale car in fixed physics steps. While isMove is set and the race has started,
 * Move drives the controller, bounds the vertical speed, lets HoldAtObstacle trim the forward
 * speed, and blends the rotation back toward the lane. StopSpeed ends this for good by clearing
 * isMove and destroying the controller; from then on FixedUpdate only presses the body down.
 * SpeedUp and CarFlameout change the controller's limits and do nothing once CanDrive is false.
 * Init must run first, as it finds the parts the others use.
 */
#include "minigames/wheelscale/base_car.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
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
  if (engine::Transform* body = transform()->Find(kChassisPath))
    chassis = body->GetComponent<engine::BoxCollider>();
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
  // Euler angles above 180 are folded to negative ones, so that the clamp below sees a slight nose
  // tilt as small: 350 becomes -10, while 10 stays 10.
  const float pitch = euler.x - 180.f > 0.f ? euler.x - 360.f : euler.x;
  const float roll = euler.z;

  if (engine::Rigidbody* body = carRigid) {
    engine::Vector3 v = body->velocity();
    v.y = std::clamp(v.y, kMinVerticalSpeed, kMaxVerticalSpeed);
    body->SetVelocity(v);
    HoldAtObstacle(engine::Time::fixedDeltaTime());
  }
  const engine::Quaternion held =
      engine::Euler(std::clamp(pitch, -kMaxPitch, kMaxPitch), kHeading, roll);
  // At a step of 0.02 s the factor is 0.02 * 30 = 0.6, so each step closes 60 % of the gap to the
  // held rotation.
  t->SetLocalRotation(
      engine::Lerp(t->localRotation(), held, engine::Time::fixedDeltaTime() * kTurnRate));
}

void BaseCar::HoldAtObstacle(float dt) {
  engine::Rigidbody* body = carRigid;
  const engine::BoxCollider* box = chassis;
  if (!body || !box || dt <= 0.f) return;
  const engine::Transform* frame = box->transform();
  const engine::Vector3 forward = glm::normalize(frame->forward());
  engine::Vector3 v = body->velocity();
  const float speed = glm::dot(v, forward);
  if (speed <= 0.f) return;
  // Rays from just inside the body's front face (a collider holding a ray's origin is not hit),
  // low and at mid height, near both sides.
  constexpr float kInset = 0.5f;
  constexpr float kSkin = 0.05f;
  constexpr float kFacing = 0.7f;  // cos of the steepest face that counts as a wall (≈ 45°)
  const engine::Vector3 size = box->size();
  const engine::Vector3 centre = box->center();
  // The inset is added because the rays start that far behind the front face. At speed 600 and dt
  // 0.02 the reach is 0.5 + 12 + 0.05 = 12.55.
  const float reach = kInset + speed * dt + kSkin;
  float room = speed * dt;
  for (const float up : {0.1f, 0.5f}) {
    for (const float side : {-0.4f, 0.4f}) {
      const engine::Vector3 origin = frame->TransformPoint(
          centre + engine::Vector3(side * size.x, (up - 0.5f) * size.y, 0.5f * size.z - kInset));
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(origin, forward, hit, reach,
                                    engine::Physics::kDefaultRaycastLayers,
                                    engine::QueryTriggerInteraction::Ignore)) {
        continue;
      }
      // Loose things (balls, bricks) are pushed away, and slopes are driven up.
      const engine::Rigidbody* other = hit.rigidbody;
      if (other == body || (other && !other->isKinematic())) continue;
      // For a level car a vertical wall gives -1 and counts, while a 30° ramp gives -0.5 and is
      // skipped.
      if (glm::dot(hit.normal, forward) > -kFacing) continue;
      room = std::min(room, std::max(hit.distance - kInset - kSkin, 0.f));
    }
  }
  if (room >= speed * dt) return;
  // Only the forward part is cut; sideways and vertical speed remain. With speed 600, dt 0.02 and
  // room 5, the cut is 600 - 250 = 350, and the remaining 250 covers exactly 5 in the step.
  v -= forward * (speed - room / dt);
  body->SetVelocity(v);
}

void BaseCar::SpeedUp() {
  if (!CanDrive()) return;
  m_Car->tractionControl = 0.f;
  m_Car->maxSpeed = kBoostTopSpeed;
  m_Car->fullTorqueOverAllWheels = kBoostTorque;
}

void BaseCar::StopSpeed() {
  // Cleared first, so CanDrive is false from here on and no other method writes to the parts being
  // destroyed.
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
  // isMove stays set, so Move still runs each step and keeps holding speed and rotation in bounds
  // while the engine gives nothing.
  m_Car->fullTorqueOverAllWheels = 0.f;
  m_Car->maxSpeed = 0.f;
}

}  // namespace WheelScale
