#pragma once
// Dresses a drift car with smoke, skid marks and the boost effect: light smoke while driving,
// heavy smoke and marks while the player's car drifts, nothing while the race is not running.

#include "engine/core/component.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace engine

class CarController;

class CarBehaviour : public engine::Component {
 public:
  static constexpr const char* kSkidmarksPath = "Particles/Skidmarks";
  // How far below the heavy-smoke emitter the marks draw, and how far further down they hide.
  static constexpr float kMarkDrop = 0.15f;
  static constexpr float kHideDrop = 3.f;
  static constexpr float kEngineVolume = 0.45f;
  static constexpr float kSquealVolume = 0.12f;

  float StartsLeavingSkidmarksAt = 0.1f;
  engine::Ref<engine::ParticleSystem> SmokeLeft, SmokeRight;
  engine::Ref<engine::ParticleSystem> SmokeLeftSmall, SmokeRightSmall;
  engine::Ref<engine::GameObject> _skidmarksLeft, _skidmarksRight;
  engine::Ref<CarController> _carController;
  engine::Ref<engine::GameObject> m_GoEffectAddSpeed;

  void Start() override;
  void Update() override;

 private:
  void UpdateSmoke();
  void UpdateSkidmarks();
  // The player's car hums while racing and its tyres squeal while it drifts (looping sources).
  void UpdateSound(bool running, bool drifting);
  engine::Ref<engine::AudioSource> engineHum_;
  engine::Ref<engine::AudioSource> squeal_;
};
