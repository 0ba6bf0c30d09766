#pragma once
// The follow camera of the racing mini-games, on the main camera: it keeps the offset it had
// from the player's car before the first frame and holds it every frame; FarTargetMove widens
// that offset smoothly (the wheel-scale race pulls back at the finish).

#include "engine/core/component.h"
#include "engine/math/math.h"

class FollowCameraCrl : public engine::Component {
 public:
  static constexpr const char* kTargetTag = "Player";
  // How far the offset grows when pulled back.
  static constexpr float kFarFactor = 1.6f;

  engine::Ref<engine::Transform> targetTrm;
  engine::Vector3 offset{0.f};
  bool isOverFar = false;
  engine::Vector3 endOffset{0.f};

  void FarTargetMove();

  void Start() override;
  void LateUpdate() override;
};
