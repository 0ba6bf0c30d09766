#pragma once
// Turns a drift car's gas and steering into motion once per physics step, checks the ground
// under it, and holds the player's drift: one tap swings the car's heading past the road's new
// heading by a fixed overshoot, back onto it, and cuts its sideways speed.

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "minigames/drift/base_controller.h"

namespace engine {
class GameObject;
}

class CarController : public BaseController {
 public:
  enum class Gears { forward = 0, reverse = 1 };
  static constexpr const char* kGroundLayer = "Ground";
  static constexpr const char* kOffRoadTag = "OffRoad";
  // A car below this height has fallen off the road.
  static constexpr float kFallHeight = -0.5f;
  // Drift angles, degrees: the overshoot by the authored heading's sign, and the phase edges.
  static constexpr float kOvershoot = 30.f;
  static constexpr float kFarOvershoot = 10.f;
  static constexpr float kFarHeading = -130.f;
  static constexpr float kRotateDone = 3.f;
  static constexpr float kCounterSteerFrom = 33.f;
  static constexpr float kSettled = 0.5f;

  float MaximumVelocity = 20.f;
  float Acceleration = 100.f;
  float BrakeForce = 10.f;
  float OffroadFactor = 2.f;
  engine::Vector3 CenterOfMass{0.f, -1.f, 0.f};
  float CarGroundDistance = 0.1f;
  static constexpr float _smallValue = 0.01f;
  static constexpr float _minimalGasPedalValue = 20.f;
  float _distanceToTheGroundRaycastLength = 50.f;
  engine::Vector3 _gravity{0.f, -30.f, 0.f};
  bool isReset = true;
  engine::Vector3 m_v3carEndMoveDir{0.f};
  engine::Vector3 m_v3carEndMoveDirLast{0.f};
  engine::Quaternion target = engine::QuaternionIdentity();
  float steeringAmount = 0.f;

  // A corner as its trigger tells it: the drift aims at the last one met between drifts and
  // takes up the next one when it ends, like the headings above.
  struct Corner {
    engine::Vector3 point{0.f};
    engine::Vector3 in{0.f, 0.f, 1.f};
    float turn = 90.f;
    bool known = false;
  };
  Corner cornerNext, cornerLast;

  // A drift tapped before its corner's turn-in point: armed, the car still runs straight.
  bool DriftHeld() const { return held_; }
  // The car is swinging through a drift (steering hard and not held for its corner).
  bool Drifting(float threshold) const;

  Gears CurrentGear() const { return gear_; }
  virtual float DistanceToTheGround() const { return distanceToTheGround_; }
  virtual void SetDistanceToTheGround(float d) { distanceToTheGround_ = d; }
  virtual engine::GameObject* GroundGameObject() const { return groundGameObject_; }
  virtual void SetGroundGameObject(engine::GameObject* o) { groundGameObject_ = o; }
  virtual bool IsOffRoad() const;
  virtual float NormalizedSpeed() const;

  // The overshoot the drift adds to an authored heading (degrees).
  static float OvershootFor(float headingY);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  virtual void UpdateGroundSituation();
  virtual void Accelerate();
  virtual void Brake();
  virtual void Steer();
  void StartDirft();

 private:
  // Yaws the car about the world up axis.
  void Yaw(float degrees);
  void CheckFallOut();

  Gears gear_ = Gears::forward;
  float distanceToTheGround_ = 0.f;
  engine::Ref<engine::GameObject> groundGameObject_;
  bool held_ = false;
  bool fellOut_ = false;
  bool splashed_ = false;
};
