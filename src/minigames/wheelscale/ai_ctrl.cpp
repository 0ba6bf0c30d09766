/*
 * Plays the computer's car by resizing its wheels: after a start delay it pumps the size up and
 * down while the car is stuck, and otherwise grows, shrinks or holds it at random. Awake records
 * the unscaled radius, mesh scale, torque and top speed, and ApplyScale works from those rather
 * than from its last result, so the changes don't compound.
 */
#include "minigames/wheelscale/ai_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/wheel_collider.h"
#include "engine/physics/wheel_vehicle.h"
#include "engine/time/time.h"
#include "minigames/wheelscale/item_collider.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace WheelScale {

void AICtrl::Awake() {
  Init();
  m_AICar = m_Car;
  if (engine::WheelVehicle* car = m_AICar) {
    fullTorqueOverAllWheels = car->fullTorqueOverAllWheels;
    // The handicap goes into the recorded base, so it holds at every wheel size.
    maxSpeed = car->maxSpeed * (1.f - kSpeedHandicap);
    car->maxSpeed = maxSpeed;
    if (!car->wheelColliders.empty() && car->wheelColliders.front()) {
      wheelRadius = car->wheelColliders.front()->radius;
    }
    if (!car->wheelMeshes.empty() && car->wheelMeshes.front()) {
      wheelMeshesScale = car->wheelMeshes.front()->localScale().x;
    }
  }
  ItemCollider = GetComponentInChildren<WheelScale::ItemCollider>(true);
  if (WheelScale::ItemCollider* sensor = ItemCollider) sensor->SetBaseCar(this);
}

void AICtrl::Update() {
  const WheelScaleGameMgr* manager = WheelScaleGameMgr::instance;
  if (!manager || !manager->IsStartMove() || manager->IsGameOver()) return;
  // A car a stop zone has taken the controller from has nothing left to size.
  if (!CanDrive()) return;
  const float dt = engine::Time::deltaTime();
  // Counts only while the race is on and the car can drive.
  delayTimer += dt;
  if (delayTimer < kStartDelay) return;

  Decide(dt);
  if (isPosScale) {
    // The direction flips past the top and again at 0, and is kept in between.
    if (wheelScaleParam > kPumpTop) posScaleParam = -1.f;
    if (wheelScaleParam <= 0.f) posScaleParam = 1.f;
    wheelScaleParam += posScaleParam * dt * kPumpRate;
  } else if (isRndScale) {
    wheelScaleParam += dt * kRandomRate * scaleParam;
  } else {
    return;
  }
  ApplyScale();
}

void AICtrl::Decide(float dt) {
  posTimer += dt;
  if (posTimer > kSampleSeconds) {
    posTimer = 0.f;
    // Positions are compared as text, so a move too small to change the text counts as stuck.
    const std::string x = WheelScaleRules::PositionText(transform()->position().x);
    if (x == lastPosX) {
      isPosScale = true;
      isRndScale = false;
      lastPosX = x;
      return;
    }
    isPosScale = false;
    posScaleParam = 1.f;
    lastPosX = x;
  } else if (isPosScale) {
    // Between samples a stuck car keeps pumping and makes no random choice.
    return;
  }

  rndScalseTimer += dt;
  if (rndScalseTimer > kDecideSeconds) {
    rndScalseTimer = 0.f;
    // Gives 1 to 10: 8, 9 and 10 hold the size, the other seven change it.
    const int roll = engine::Random::Range(1, 11);
    if (roll >= 8) {
      isRndScale = false;
    } else {
      isRndScale = true;
      // At either end the only way is back inwards; elsewhere it is an even chance.
      if (wheelScaleParam == 0.f) {
        scaleParam = 1.f;
      } else if (wheelScaleParam == 1.f) {
        scaleParam = -1.f;
      } else {
        scaleParam = engine::Random::Range(0, 2) == 0 ? 1.f : -1.f;
      }
    }
  }
}

void AICtrl::ApplyScale() {
  engine::WheelVehicle* car = m_AICar;
  if (!car || !CanDrive()) return;
  // The clamped value is stored back, so the size can't run on past its limit.
  const float s = wheelScaleParam = WheelScaleRules::Clamp(wheelScaleParam, wheelScaleLimit);
  const float mesh = WheelScaleRules::WheelMeshScale(wheelMeshesScale, s);
  for (engine::Transform* wheel : car->wheelMeshes) {
    // Only height and depth change; the wheel's width stays.
    if (wheel) wheel->SetLocalScale(engine::Vector3(wheelMeshesScale, mesh, mesh));
  }
  for (engine::WheelCollider* wheel : car->wheelColliders) {
    if (wheel) wheel->radius = WheelScaleRules::WheelRadius(wheelRadius, s);
  }
  car->maxSpeed = WheelScaleRules::TopSpeed(maxSpeed, s);
  car->fullTorqueOverAllWheels = WheelScaleRules::Torque(fullTorqueOverAllWheels, s);
}

}  // namespace WheelScale
