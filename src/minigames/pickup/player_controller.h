#pragma once
// The player's car in the pick-up run. It never steers: a path follower carries it along the
// level's main path, and holding the screen sets the pace. Its trigger reacts to traffic,
// trains, the finish and the deceleration zone; a crash turns it into a free physics body.

#include <functional>

#include "engine/core/component.h"
#include "engine/sequence/sequence.h"
#include "minigames/common/delayed_action.h"

namespace engine {
class AudioSource;
class Collider;
class GameObject;
class PathFollower;
}  // namespace engine

class WheelSkidmarks;

enum class PlayerState {
  Ready = 0,
  Run = 1,
  GetPassenger = 2,
  OutPassenger = 3,
  Over = 4,
};

class PlayerController : public minigames::DelayedAction<> {
 public:
  static constexpr const char* kTag = "Player";
  static constexpr const char* kCrownChild = "Crown";
  static constexpr const char* kMeshesName = "Meshes";
  // Seconds of blinking after a revive, and the blink's half period.
  static constexpr float kReviveSeconds = 1.5f;
  static constexpr float kBlinkSeconds = 0.1f;
  // Letting go faster than this squeals the tyres.
  static constexpr float kSquealSpeed = 15.f;
  // The engine's level at a crawl and at the top pace.
  static constexpr float kEngineIdleVolume = 0.2f;
  static constexpr float kEngineTopVolume = 0.45f;
  // Each layer's pitch glides with the speed too, so the revs rise smoothly between layers.
  static constexpr float kEngineIdlePitch = 0.85f;
  static constexpr float kEngineTopPitch = 1.2f;

  engine::Ref<engine::PathFollower> mSplineController;
  PlayerState playerState = PlayerState::Ready;
  float acceleration = 0.1f;
  float limit = 30.f;
  float runSpeed = 5.f;
  float runSpeedSlow = 5.f;
  float runSpeedFast = 30.f;
  engine::Ref<WheelSkidmarks> wheelSkidmarks;
  engine::Ref<engine::GameObject> lightAnchor;       // brake lights
  engine::Ref<engine::GameObject> lightFrontAnchor;  // headlights, night levels only
  bool decelerate = false;
  bool isReviving = false;
  engine::Ref<engine::GameObject> m_Crown;

  // Whether the primary button or a touch is held now.
  static bool PressHeld();

  void StartGameRun();
  void PlayerPreDie();
  // The rival reached the finish first: the race is lost without a crash, the car rolls to a
  // stop on its path (no crash sound, no loose body).
  void RivalFinished();
  void PlayerDie();
  void PlayerRevive();
  void StartRun();
  engine::Sequence PlayerIsReviving();
  void SetChildMeshRenderVisible(engine::GameObject* child, bool visible);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void PlayerRunLogic();
  // Makes the car a free body carrying on with the pace it had.
  void BreakLoose();
  // The engine's drone, its pitch and level following the car's speed.
  void UpdateEngineSound();
  engine::Ref<engine::AudioSource> engine_[3];
  bool rolledOut_ = false;
  bool braking_ = false;
};
