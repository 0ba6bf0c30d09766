#pragma once
// The driving behaviour both wheel-scale cars share: full throttle straight ahead while the
// race runs, pitch, heading and vertical speed held in bounds so the car climbs the floors
// without flipping or flying off; the boost of a speed-up pad, the stop of a stop zone and the
// engine cut at the end of the road.

#include "engine/core/component.h"

namespace engine {
class BoxCollider;
class Rigidbody;
class WheelVehicle;
}  // namespace engine

namespace WheelScale {

class BaseCar : public engine::Component {
 public:
  // Pushes a stopped car onto the floor every physics step.
  static constexpr float kPressDownForce = 100000.f;
  // Vertical speed bounds of a driving car, units per second.
  static constexpr float kMinVerticalSpeed = -80.f;
  static constexpr float kMaxVerticalSpeed = 60.f;
  static constexpr float kMaxPitch = 50.f;
  static constexpr float kHeading = 90.f;   // the lanes run along +x
  static constexpr float kTurnRate = 30.f;  // blend factor per second toward the held rotation
  // A speed-up pad's boost.
  static constexpr float kBoostTopSpeed = 2000.f;
  static constexpr float kBoostTorque = 500000.f;
  // Where the car's body is probed for a wall ahead (child path of its box collider).
  static constexpr const char* kChassisPath = "Colliders/Body";

  engine::Ref<engine::WheelVehicle> m_Car;
  bool isMove = true;
  engine::Ref<engine::Rigidbody> carRigid;
  float timer = 0.f;
  engine::Ref<engine::BoxCollider> chassis;

  void Init();
  void Move();
  void SpeedUp();
  void StopSpeed();
  void CarFlameout();

  // The car still drives on its own controller. Once a stop zone took the controller away,
  // nothing may be written to it again (the components are gone at the end of that frame).
  bool CanDrive() const;

  // A fixed obstacle's face closer ahead of the car's body than its travel in this step: the
  // forward speed is cut so that the body ends the step at that face. Without it a boosted car
  // (a speed pad drives it some 600 units a second, 12 a step) sinks so deep into a low obstacle
  // in one step that the solver lifts it out on top instead of stopping it, and it passes what
  // its wheels could never climb. The physics engine's own continuous collision does not help:
  // it sweeps convex bodies only, and the car's body is a compound.
  void HoldAtObstacle(float dt);

  void FixedUpdate() override;
};

}  // namespace WheelScale
