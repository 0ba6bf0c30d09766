#pragma once
// The follow camera of the racing mini-games, on the main camera: it keeps the offset it had
// from the player's car at the start (or the one a scene builder gives it) and snaps to the car
// every frame; when the car is gone (a race rebuilt) it takes the new "Player". FarTargetMove
// widens the offset smoothly (the wheel-scale race pulls back at the finish), and Shake gives
// an impact a short wobble.

#include <limits>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

class FollowCameraCrl : public engine::Component {
 public:
  static constexpr const char* kTargetTag = "Player";
  // How far the offset grows when pulled back.
  static constexpr float kFarFactor = 1.6f;
  // The lerp factor that makes the follow a snap.
  static constexpr float kFollowLerp = 100.f;

  engine::Ref<engine::Transform> targetTrm;
  engine::Vector3 offset{0.f};
  bool isOverFar = false;
  engine::Vector3 endOffset{0.f};
  // The car is followed down only this far (a car falling off a road over water must not take
  // the camera under with it); no floor unless a scene sets one.
  float lowestFollow = std::numeric_limits<float>::lowest();

  // The car to follow from now on; the offset stays the one taken at the start.
  void SetTarget(engine::Transform* target);
  void FarTargetMove();
  // Fixes the offset before the first car exists (the scene's camera placement relative to
  // whichever start slot the player gets).
  void UseOffset(const engine::Vector3& fromTarget) {
    offset = fromTarget;
    hasOffset_ = true;
  }

  // A short shake on an impact: `amplitude` world units, fading out over `seconds` of real time.
  void Shake(float seconds, float amplitude);
  // The main camera's follow rig, when the scene has one.
  static FollowCameraCrl* Main();

  void Start() override;
  void LateUpdate() override;

 private:
  bool hasOffset_ = false;
  float shakeLeft_ = 0.f, shakeLength_ = 0.f, shakeAmplitude_ = 0.f;
};
