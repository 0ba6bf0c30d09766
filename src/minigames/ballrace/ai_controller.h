#pragma once
// A rival car of the ball race. Its run is scripted: the race's speed plus an offset whose sign
// flips every few seconds, held near the player by rubber bands (slower when far ahead, forced
// back when very far ahead, put back behind the player when far behind or off the road).

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/delayed_action.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace GameBallRace {

class PlayerController;

class AIController : public minigames::DelayedAction<> {
 public:
  static constexpr float kMinOffset = 8.f;
  static constexpr float kMaxOffset = 12.f;
  static constexpr float kMinFlipTime = 3.f;
  static constexpr float kMaxFlipTime = 4.f;
  // Ahead of the player by more than this, the rival runs slower than the race.
  static constexpr float kSlowLead = 100.f;
  // Ahead by more than this, it is forced into its slow phase.
  static constexpr float kMaxLead = 200.f;
  // Behind by more than this, it is put back behind the player.
  static constexpr float kMaxTrail = 150.f;
  static constexpr float kCrashDelay = 2.f;
  static constexpr float kBoostTime = 1.f;
  static constexpr float kHopTime = 0.15f;

  engine::Ref<engine::Rigidbody> rigidBody;
  float speed = 0.f;
  float maxSpeed = 0.f;
  bool IsDead = false;
  float WaitTime = 0.f;
  float TargetSpeed = 0.f;
  bool IsAddSpeed = false;
  engine::Ref<PlayerController> playerController;
  int CurrentCarID = 0;
  bool isFly = false;
  float DelayTime = 0.f;
  engine::Ref<engine::Transform> wheelSkidmarkLeft;
  engine::Ref<engine::Transform> wheelSkidmarkRight;
  engine::Ref<engine::GameObject> m_GoEffectAddSpeed;

  void ShowSkidmark();
  void HideSkidmark();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;

 private:
  // Until when the car is steering round an obstacle (it then keeps no other line).
  double dodgingUntil_ = 0.0;
  void SetBoostEffect(bool on);
};

}  // namespace GameBallRace
