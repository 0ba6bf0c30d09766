#pragma once
// What every drift car has, the player's and the rivals': gas and steering in [-1, 1] fed through
// the input operations, the checkpoints and laps that rank it, and the pads and obstacles it
// meets. CarController turns the inputs into motion.

#include <vector>

#include "engine/core/component.h"
#include "engine/physics/racing/actor_input.h"

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class VehicleAI;
}  // namespace engine

class RaceManager;

class BaseController : public engine::Component, public engine::ActorInput {
 public:
  // The value names are the collision tags of the pads and obstacles.
  enum class Zones { SpeedBoost = 0, SpeedReduce = 1, Obstacle = 2, btnReduce = 3 };
  static constexpr const char* kCheckpointTag = "Checkpoint";
  // Seconds of scaled time a boost or a slowdown lasts.
  static constexpr float kPadSeconds = 1.f;
  static constexpr float kBoostImpulse = 500.f;

  float SteeringSpeed = 100.f;  // degrees per second at full steering and full speed
  bool AutoForward = false;     // full gas while playing unless a live follower drives
  engine::Ref<engine::Rigidbody> _rigidbody;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<RaceManager> _raceManager;
  std::vector<engine::Ref<engine::Transform>> _checkpoints;
  int _currentWaypoint = 0;
  int _lastWaypointCrossed = -1;
  int _controllerId = -1;
  int _finisherPosition = 0;
  bool isAddSpeed = false;
  bool isReduceSpeed = false;

  virtual bool IsPlaying() const { return isPlaying_; }
  virtual void SetIsPlaying(bool value) { isPlaying_ = value; }
  virtual bool IsGrounded() const { return isGrounded_; }
  virtual void SetIsGrounded(bool value) { isGrounded_ = value; }
  virtual bool IsOnSpeedBoost() const { return isAddSpeed; }
  virtual void SetIsOnSpeedBoost(bool value) { isAddSpeed = value; }
  virtual float Speed() const;
  virtual int Score() const;
  virtual float DistanceToNextWaypoint() const;

  int CurrentLap() const { return currentLap_; }
  void SetCurrentLap(int lap) { currentLap_ = lap; }
  float CurrentSteeringAmount() const { return currentSteeringAmount_; }
  void SetCurrentSteeringAmount(float value) { currentSteeringAmount_ = value; }
  // Full gas for an auto-forward car that no live follower drives, else the stored gas.
  float CurrentGasPedalAmount() const;
  void SetCurrentGasPedalAmount(float value) { _currentGasPedalAmount = value; }
  int FinalRank() const { return _finisherPosition; }
  // The car of the player's rank and the drift: it has a follower, and the follower is off.
  bool IsDriftCar() const;
  engine::VehicleAI* follower() const;

  // Takes the final rank once the car has crossed every checkpoint; false otherwise or when it
  // has a rank already.
  virtual bool HasJustFinished(int finalRankPosition);

  void MainActionPressed() override { _currentGasPedalAmount = 1.f; }
  void MainActionDown() override { _currentGasPedalAmount = 1.f; }
  void MainActionReleased() override { _currentGasPedalAmount = 0.f; }
  void AltActionPressed() override { _currentGasPedalAmount = -1.f; }
  void AltActionDown() override { _currentGasPedalAmount = -1.f; }
  void AltActionReleased() override { _currentGasPedalAmount = 0.f; }
  void RespawnActionPressed() override { Respawn(); }
  void LeftPressed() override { currentSteeringAmount_ = -1.f; }
  void RightPressed() override { currentSteeringAmount_ = 1.f; }
  void UpPressed() override { _currentGasPedalAmount = 1.f; }
  void DownPressed() override { _currentGasPedalAmount = -1.f; }
  void LeftReleased() override { currentSteeringAmount_ = 0.f; }
  void RightReleased() override { currentSteeringAmount_ = 0.f; }
  void UpReleased() override { _currentGasPedalAmount = 0.f; }
  void DownReleased() override { _currentGasPedalAmount = 0.f; }
  void MobileJoystickPosition(engine::Vector2 position) override {
    currentSteeringAmount_ = position.x;
  }
  void HorizontalPosition(float value) override { currentSteeringAmount_ = value; }
  void VerticalPosition(float value) override { _currentGasPedalAmount = value; }
  // Drift cars offer no respawn.
  virtual void Respawn() {}

  virtual void EnableControls(int controllerId);
  virtual void DisableControls();

  void AddSpeed();
  void ReduceSpeed();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 protected:
  float _currentGasPedalAmount = 0.f;

 private:
  void CrossCheckpoint(const engine::Transform* checkpoint);

  bool isPlaying_ = false;
  bool isGrounded_ = false;
  int currentLap_ = 0;
  float currentSteeringAmount_ = 0.f;
};
