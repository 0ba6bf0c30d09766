#include "minigames/drift/car_controller.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/racing/vehicle_ai.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "minigames/drift/drift_input_manager.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/drift/race_manager.h"
#include "minigames/drift/ui_dirft_race.h"
#include "minigames/drift/drift_look.h"
#include "minigames/common/follow_camera_crl.h"
#include "minigames/drift/world_manager.h"

namespace {
using engine::Vector3;

// Rotation slerp rates per second of real time, and the sideways cut's, at the drift's end.
constexpr float kSettleRate = 10.f;
constexpr float kEndSettleRate = 5.f;
constexpr float kSideCutRate = 50.f;
}  // namespace

bool CarController::Drifting(float threshold) const {
  return !held_ && std::abs(CurrentSteeringAmount()) >= threshold;
}

// Carries the swing past the turn: heading 90 aims at 120, and -90 at -120. Beyond -130 the
// overshoot shrinks, so -180 aims at -190.
float CarController::OvershootFor(float headingY) {
  if (headingY >= 0.f) return kOvershoot;
  if (headingY >= kFarHeading) return -kOvershoot;
  return -kFarOvershoot;
}

// Gravity is set for the whole physics world, so the car that wakes last decides it. The centre of
// mass is an offset added to the body's own.
void CarController::Awake() {
  BaseController::Awake();
  engine::Physics::SetGravity(_gravity);
  if (engine::Rigidbody* body = _rigidbody) {
    body->SetCenterOfMass(body->centerOfMass() + CenterOfMass);
  }
}

bool CarController::IsOffRoad() const {
  const engine::GameObject* ground = groundGameObject_;
  return ground && ground->CompareTag(kOffRoadTag);
}

// Scales yaw by speed: at 10 of a top speed of 20 it gives 0.5, so full steering turns 50 degrees
// per second instead of 100.
float CarController::NormalizedSpeed() const {
  return engine::InverseLerp(0.f, MaximumVelocity, std::abs(Speed()));
}

// ---------------------------------------------------------------------------------------------
// Each frame

void CarController::Update() {
  UpdateGroundSituation();
  CheckFallOut();
}

// The ray starts at the collider's centre, so half the height is taken off: a hit at 0.55 under a
// half height of 0.5 leaves 0.05, which is grounded. A miss keeps the last distance and ground
// object.
void CarController::UpdateGroundSituation() {
  const engine::Collider* collider = _collider;
  if (!collider) return;
  const engine::Bounds bounds = collider->bounds();
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(bounds.center, Vector3(0.f, -1.f, 0.f), hit,
                               _distanceToTheGroundRaycastLength,
                               engine::LayerMask::GetMask(kGroundLayer),
                               engine::QueryTriggerInteraction::Ignore)) {
    SetDistanceToTheGround(hit.distance);
    SetGroundGameObject(hit.collider ? hit.collider->gameObject() : nullptr);
  }
  SetIsGrounded(DistanceToTheGround() - bounds.extents.y < CarGroundDistance);
}

// The splash needs the fall recorded in an earlier frame, so the loss comes first and the splash
// follows once the car reaches the water.
void CarController::CheckFallOut() {
  // Only the player's car (a follower that is off) can lose the race by falling. The loss is
  // reported once per car: a car lying below the road would otherwise end the race again in
  // every frame, opening one result popup, or queueing one fresh road, per frame.
  if (fellOut_ && !splashed_ && transform()->position().y < gameDirft::DriftLook::kWaterLevel) {
    splashed_ = true;
    if (WorldManager* world = WorldManager::m_Instance) world->Splash(transform()->position());
    if (FollowCameraCrl* camera = FollowCameraCrl::Main()) camera->Shake(0.4f, 0.8f);
  }
  if (fellOut_ || !IsDriftCar() || transform()->position().y >= kFallHeight) return;
  fellOut_ = true;
  if (RaceManager* race = RaceManager::m_Instance) race->OnDisableControlForPlayers.Invoke();
  if (UIDirftRace* panel = UIDirftRace::m_Instance) panel->OnGameEnd(false);
}

// ---------------------------------------------------------------------------------------------
// Each physics step

void CarController::FixedUpdate() {
  if (CurrentSteeringAmount() == 0.f) held_ = false;
  const float gas = CurrentGasPedalAmount();
  if (gas > 0.f) {
    gear_ = Gears::forward;
    Accelerate();
  }
  if (CurrentSteeringAmount() != 0.f) Steer();
  if (gas < 0.f) {
    if (Speed() > _smallValue && gear_ == Gears::forward) {
      Brake();
    } else {
      gear_ = Gears::reverse;
      _currentGasPedalAmount *= 0.5f;
      Accelerate();
    }
  }
}

void CarController::Accelerate() {
  engine::Rigidbody* body = _rigidbody;
  if (!body) return;
  const float dt = engine::Time::fixedDeltaTime();
  const Vector3 forward = transform()->forward();
  const float s = glm::length(body->velocity());
  if (s > MaximumVelocity) {
    // A trim, not a hard cap: the car's drag holds it near its top speed.
    body->SetVelocity(body->velocity() - forward * _smallValue * dt);
    return;
  }
  if (IsOffRoad()) {
    // Off the road thrust ends above 10 with the default values; below that the stored gas is cut
    // as well.
    if (s > MaximumVelocity / OffroadFactor) return;
    _currentGasPedalAmount /= OffroadFactor;
  }
  const float gas = CurrentGasPedalAmount();
  // The floor applies to the size of the pull, and the sign is put back after it: a gas of 0.1
  // would give 10 but pulls with 20.
  const float a = std::max(_minimalGasPedalValue, std::abs(gas * Acceleration));
  body->SetVelocity(body->velocity() + forward * (gas < 0.f ? -a : a) * dt);
}

void CarController::Brake() {
  engine::Rigidbody* body = _rigidbody;
  if (!body || Speed() <= 0.f || gear_ != Gears::forward) return;
  body->SetVelocity(body->velocity() - transform()->forward() * BrakeForce *
                                           engine::Time::fixedDeltaTime());
}

void CarController::Steer() {
  const engine::VehicleAI* ai = follower();
  if (!ai) return;
  if (!ai->Active) {
    StartDirft();
    return;
  }
  float yaw = CurrentSteeringAmount() * engine::Time::fixedDeltaTime() * SteeringSpeed *
              NormalizedSpeed();
  if (gear_ == Gears::reverse) yaw = -yaw;
  Yaw(yaw);
}

void CarController::Yaw(float degrees) {
  transform()->SetRotation(engine::AngleAxis(degrees, Vector3(0.f, 1.f, 0.f)) *
                           transform()->rotation());
}

void CarController::StartDirft() {
  auto* input = DriftInputManager::Current();
  if (!input) return;
  const Vector3 L = m_v3carEndMoveDirLast;
  // One step's yaw, signed by the phase's column of the steering table.
  const auto stepYaw = [&](CarState phase) {
    float yaw = DriftInputManager::SteeringFor(input->m_carMoveDir, phase) *
                engine::Time::fixedDeltaTime() * SteeringSpeed;
    if (gear_ == Gears::reverse) yaw = -yaw;
    steeringAmount = yaw;
    return yaw * NormalizedSpeed();
  };
  // The real seconds one physics step stands for. The settle rates are per real second; taken
  // per frame instead, each step of a slow frame would settle as much as a whole frame, and the
  // drift would end sooner (and cut the sideways speed harder) at 30 frames a second than at 60.
  const float scale = engine::Time::timeScale();
  const float realDt = scale > 0.f ? engine::Time::fixedDeltaTime() / scale : 0.f;

  if (input->m_carState == CarState::Rotate) {
    // An early tap waits for its corner's turn-in point, then swings the car round it; a tap
    // after that point (or on a straight past its corner) swings at once.
    if (isReset && cornerLast.known) {
      const Vector3 toCorner = cornerLast.point - transform()->position();
      const float ahead = glm::dot(Vector3(toCorner.x, 0.f, toCorner.z), engine::Normalized(cornerLast.in));
      held_ = ahead > gameDirft::RoadGeometry::TurnInDistance(Speed(), cornerLast.turn);
      if (held_) return;
    }
    held_ = false;
    target = engine::Euler(L.x, L.y + OvershootFor(L.y), L.z);
    isReset = false;
    if (engine::Angle(transform()->rotation(), target) < kRotateDone) {
      input->m_carState = CarState::Reset;
      return;
    }
    Yaw(stepYaw(CarState::Rotate));
    return;
  }
  if (input->m_carState != CarState::Reset) return;

  target = engine::Euler(L);
  const float angle = engine::Angle(transform()->rotation(), target);
  if (angle >= kCounterSteerFrom) {
    Yaw(stepYaw(CarState::Reset));
  } else if (angle > kSettled) {
    transform()->SetRotation(engine::Slerp(transform()->rotation(), target, kSettleRate * realDt));
  } else {
    // The drift is over: a corner met during it becomes the next aim.
    m_v3carEndMoveDirLast = m_v3carEndMoveDir;
    const Vector3 next = m_v3carEndMoveDirLast;
    transform()->SetRotation(
        engine::Slerp(transform()->rotation(), target, kEndSettleRate * realDt));
    isReset = true;
    cornerLast = cornerNext;
    if (engine::Rigidbody* body = _rigidbody) {
      const float k = kSideCutRate * realDt;
      Vector3 v = body->velocity();
      const float heading = std::abs(next.y);
      if (heading < 1.f) {
        v.x = engine::Lerp(v.x, 0.f, k);
      } else if (heading < 91.f) {
        v.z = engine::Lerp(v.z, 0.f, k);
      }
      body->SetVelocity(v);
    }
    input->m_carState = CarState::Null;
    input->DriftEnded();
  }
}
