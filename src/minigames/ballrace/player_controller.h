#pragma once
// The player's car in the ball race: it runs forward at the race's speed by itself, and the
// finger steers it sideways relative to where the touch began. Pads and ramps boost it (a ramp
// also makes it hop); an obstacle ends the race and throws it back.

#include <functional>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/delayed_action.h"

namespace engine {
class GameObject;
class AudioSource;
class Rigidbody;
class Transform;
class TrailRenderer;
}  // namespace engine

namespace GameBallRace {

class PlayerController : public minigames::DelayedAction<> {
 public:
  static constexpr float kRoadHalfWidth = 5.5f;
  // Seconds of dragging ignored at the start of the car's life.
  static constexpr float kDragDeadTime = 0.1f;
  static constexpr float kSteerRate = 15.f;
  static constexpr float kHopHeight = 1.5f;
  static constexpr float kHopRate = 20.f;
  static constexpr float kMaxHeight = 3.f;
  static constexpr float kRampBoostTime = 0.6f;
  static constexpr float kRampHopTime = 0.15f;
  static constexpr float kPadBoostTime = 1.f;
  static constexpr float kPadImpulse = 100.f;
  static constexpr float kSkidShownY = 0.2f;
  // Where every car of the race (the player's and the rivals') holds its skid-mark anchors.
  static constexpr const char* kWheelLeftPath = "Mesh/WheelAnchor/WheelLeft";
  static constexpr const char* kWheelRightPath = "Mesh/WheelAnchor/WheelRight";
  static constexpr float kSkidHiddenY = -3.f;
  static constexpr float kSkidSettleTime = 0.5f;

  static inline engine::Ref<PlayerController> m_Instance;

  engine::Ref<engine::Rigidbody> m_rigidbody;
  float PressTime = 0.f;
  engine::Vector3 TargetPosition{0.f};
  float Offset = 0.f;
  bool IsAddSpeed = false;
  bool isFly = false;
  engine::Ref<engine::GameObject> m_goCrown;
  engine::Ref<engine::Transform> wheelSkidmarkLeft;
  engine::Ref<engine::Transform> wheelSkidmarkRight;
  engine::Ref<engine::GameObject> m_GoEffectAddSpeed;
  // The engine's hum: on while the race runs, louder under a boost.
  engine::Ref<engine::AudioSource> engineSound;

  void ShowSkidmark();
  void HideSkidmark();
  void FigerMove();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  // The world point under a screen point at the car's depth from the camera.
  engine::Vector3 PointUnder(engine::Vector2 screen) const;
  void SetBoostEffect(bool on);
  void UpdateEngineSound(bool running);
};

// Skid-mark anchors shared by the player's and the rivals' cars: a trail copy on each wheel
// anchor, lowered out of sight (and not drawing) while the car is in the air.
void AttachSkidmarks(engine::Transform* left, engine::Transform* right);
void SetSkidmarks(engine::Transform* left, engine::Transform* right, float y);

}  // namespace GameBallRace
