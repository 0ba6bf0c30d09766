#pragma once
// A car that drives itself along a path: the traffic crossing the road, and (isAI) the rival
// racing the player. Traffic ignores every contact; the rival waits at passenger stops, slows
// behind other cars, and is knocked back by traffic and trains.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/delayed_action.h"

namespace engine {
class Collider;
class GameObject;
class PathFollower;
}  // namespace engine

class EnemyCar : public minigames::DelayedAction<> {
 public:
  static constexpr const char* kTag = "EnemyCar";
  static constexpr const char* kStopTag = "GetPassengerWall";
  static constexpr const char* kMeshChild = "Mesh";
  static constexpr const char* kShowOrHide = "ShowOrHide";
  // Seconds at a passenger stop, of a knock-out, and the blink period while knocked out.
  static constexpr float kStopSeconds = 1.f;
  static constexpr float kKnockOutSeconds = 2.1f;
  static constexpr float kBlinkPeriod = 0.5f;
  // A stop's waiting passenger (the trigger's child of this name) walks to the rival's door in
  // this many seconds of its wait and is gone into the car, with the boarding sound.
  static constexpr const char* kPassengerChild = "Passenger";
  static constexpr float kBoardSeconds = 0.7f;
  // The rival cruises at this share of limit.
  static constexpr float kCruiseShare = 0.7f;

  engine::Ref<engine::PathFollower> mSplineController;
  float acceleration = 0.1f;
  float limit = 30.f;
  float runSpeed = 5.f;
  engine::Ref<engine::GameObject> lightFront;
  bool isAI = false;
  bool isOver = false;
  bool IsReduceSpeed = false;
  bool IsWaitPerson = false;
  bool IsStartRun = false;
  engine::Ref<engine::GameObject> m_Meshs;
  bool IsShow = false;

  void RunLogic();
  void ShowOrHide();
  void OnCarEndReached() {}
  void HitToDie() {}
  // The rival is out: no colliders, blinking, and back on its path 2.1 s later, 64 world units
  // behind the rear car. `stop` is a train's hit (the follower is stopped, not paused).
  void KnockOut(bool stop);
  bool knockedOut() const { return knockedOut_; }
  // The passenger on its way to the door, if one is.
  const engine::GameObject* boarding() const { return boarding_.get(); }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void Recover();
  void Board();
  bool knockedOut_ = false;
  engine::Ref<engine::GameObject> boarding_;
  engine::Vector3 boardFrom_{0.f};
  float boardClock_ = 0.f;
};
