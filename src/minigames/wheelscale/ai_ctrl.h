#pragma once
// The AI's wheel-scale car: it sizes its own wheels. After 2 s of racing it changes size at
// random every 2 s, and when it notices that it no longer moves it pumps its wheels up and down
// until it is free.

#include <string>

#include "minigames/wheelscale/base_car.h"
#include "minigames/wheelscale/wheel_scale_rules.h"

namespace WheelScale {

class ItemCollider;

class AICtrl : public BaseCar {
 public:
  static constexpr float kStartDelay = 2.f;      // seconds of racing before the first decision
  static constexpr float kSampleSeconds = 0.3f;  // between two position samples
  static constexpr float kDecideSeconds = 2.f;   // between two random decisions
  static constexpr float kPumpRate = 5.f;        // scale units per second while stuck
  static constexpr float kPumpTop = 1.f;         // the pump turns down above this
  static constexpr float kRandomRate = 1.1f;     // scale units per second while scaling at random
  // The AI's top speed is this share below the same model's for the player. (A fixed 200 units
  // a second, at this world's scale, halved it: the AI mostly never arrived.)
  static constexpr float kSpeedHandicap = 0.12f;

  engine::Ref<engine::WheelVehicle> m_AICar;
  float posTimer = 0.f;
  float rndScalseTimer = 0.f;
  float delayTimer = 0.f;
  std::string lastPosX;
  bool isPosScale = false;
  float posScaleParam = 1.f;
  bool isRndScale = false;
  float scaleParam = 1.f;
  float wheelScaleParam = 0.f;
  float fullTorqueOverAllWheels = 0.f;
  float maxSpeed = 0.f;
  float wheelRadius = 0.37f;
  float wheelMeshesScale = 1.f;
  engine::Ref<WheelScale::ItemCollider> ItemCollider;
  float wheelScaleLimit = WheelScaleRules::kScaleLimit;

  void Awake() override;
  void Update() override;

 private:
  // Samples the position and draws the next random step; false while stuck between samples.
  void Decide(float dt);
  void ApplyScale();
};

}  // namespace WheelScale
