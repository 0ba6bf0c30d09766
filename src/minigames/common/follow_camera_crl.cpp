/*
 * Places the camera at the target's position plus an offset in LateUpdate. The offset is measured
 * once, by Start, SetTarget or LateUpdate, unless UseOffset has given one; hasOffset_ guards it,
 * so a replacement car gets the same view. Shake and FarTargetMove only set state that LateUpdate
 * then plays out frame by frame.
 */
#include "minigames/common/follow_camera_crl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/time/time.h"

void FollowCameraCrl::Start() {
  if (!targetTrm) {
    if (engine::GameObject* player = engine::GameObject::FindWithTag(kTargetTag)) {
      targetTrm = player->transform();
    }
  }
  if (engine::Transform* target = targetTrm; target && !hasOffset_) {
    offset = transform()->position() - target->position();
    hasOffset_ = true;
  }
}

void FollowCameraCrl::SetTarget(engine::Transform* target) {
  targetTrm = target;
  // A disabled camera measures nothing here and leaves it to Start or LateUpdate.
  if (target && !hasOffset_ && isActiveAndEnabled()) {
    offset = transform()->position() - target->position();
    hasOffset_ = true;
  }
}

void FollowCameraCrl::Shake(float seconds, float amplitude) {
  // A new shake replaces the running one; a negative length counts as 0, which means none.
  shakeLeft_ = shakeLength_ = std::max(seconds, 0.f);
  shakeAmplitude_ = amplitude;
}

FollowCameraCrl* FollowCameraCrl::Main() {
  const engine::Camera* camera = engine::Camera::main();
  return camera ? camera->GetComponent<FollowCameraCrl>() : nullptr;
}

void FollowCameraCrl::FarTargetMove() {
  // An offset of (0, 5, -10) gets the goal (0, 8, -16). The offset must be set before, since the
  // goal is computed here.
  endOffset = offset * kFarFactor;
  isOverFar = true;
}

void FollowCameraCrl::LateUpdate() {
  engine::Transform* target = targetTrm;
  if (!target) {
    // The car of the race before is gone: take the new one.
    engine::GameObject* player = engine::GameObject::FindWithTag(kTargetTag);
    if (!player) return;
    targetTrm = target = player->transform();
  }
  if (!hasOffset_) {
    offset = transform()->position() - target->position();
    hasOffset_ = true;
  }
  engine::Vector3 followed = target->position();
  followed.y = std::max(followed.y, lowestFollow);
  engine::Vector3 shake(0.f);
  if (shakeLeft_ > 0.f) {
    // A wobble on the frame clock, not on the game's random draws: the race plays the same.
    shakeLeft_ = std::max(0.f, shakeLeft_ - engine::Time::unscaledDeltaTime());
    // With 0.2 of 0.5 seconds left the wobble has 0.4 of its amplitude.
    const float fade = shakeLength_ > 0.f ? shakeLeft_ / shakeLength_ : 0.f;
    const auto t = static_cast<float>(engine::Time::unscaledTime());
    shake = engine::Vector3(std::sin(t * 53.f), std::sin(t * 41.f + 1.3f) * 0.5f, std::cos(t * 47.f)) *
            (shakeAmplitude_ * fade);
  }
  transform()->SetPosition(engine::Lerp(transform()->position(), followed + offset, kFollowLerp) + shake);
  if (isOverFar && offset != endOffset) {
    // Each frame closes a share of the remaining gap: at 0.02 s, -10 moves 0.12 towards -16, then
    // a little less.
    offset = engine::Lerp(offset, endOffset, engine::Time::deltaTime());
  }
}
