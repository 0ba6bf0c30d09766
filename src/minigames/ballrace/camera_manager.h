#pragma once
// The follow rig of the ball race's camera: at the origin before the race, then along the road
// with the player's car (the camera hangs behind and above it, set by the scene).

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/ballrace/road_chunks.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace GameBallRace {

class CameraManager : public engine::Component {
 public:
  static inline engine::Ref<CameraManager> instance;

  engine::Ref<engine::Transform> target;
  float vector3 = 0.f;  // the smoothing velocity of the rig's z
  // The camera under the rig: its sky takes the level's theme, and its view widens with speed.
  engine::Ref<engine::Camera> view;
  RoadChunks road;
  static constexpr float kFieldOfView = 62.f;
  static constexpr float kBoostWidening = 10.f;
  // The camera leans after the car by this share of its x, so that at the road's edge the car
  // and its crown stay whole on the screen.
  static constexpr float kLean = 0.45f;
  static constexpr float kLeanRate = 6.f;

  // How far the camera leans sideways after the car now (world x).
  float Lean() const { return lean_; }
  // The camera under the rig shakes for `seconds`, fading out: the jolt of a crash.
  void Shake(float seconds, float amplitude);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void UpdateView();
  void UpdateShake();
  void PlaceView();

  engine::Vector3 viewRest_{0.f};
  float shakeLength_ = 0.f;
  float shakeLeft_ = 0.f;
  float shakeAmplitude_ = 0.f;
  engine::Vector3 jolt_{0.f};
  float lean_ = 0.f;
};

}  // namespace GameBallRace
