/*
 * Keeps the camera at an offset from the player's car, closing part of the gap in each LateUpdate.
 * The offset is measured once, by whichever of Start, SetTarget or LateUpdate first has a target,
 * and is kept when a new car takes over.
 */
#include "minigames/drift/follow_camera_crl.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

void FollowCameraCrl::Start() {
  if (!targetTrm) {
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) {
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
  if (target && !hasOffset_ && isActiveAndEnabled()) {
    offset = transform()->position() - target->position();
    hasOffset_ = true;
  }
}

void FollowCameraCrl::FarTargetMove() {
  // Taken from the present offset, so a second call pushes the camera out further: 10 goes to 16,
  // then towards 25.6.
  endOffset = offset * 1.6f;
  isOverFar = true;
}

void FollowCameraCrl::LateUpdate() {
  engine::Transform* target = targetTrm;
  if (!target) {
    // The car of the race before is gone: take the new one.
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    targetTrm = target = player->transform();
  }
  if (!hasOffset_) {
    offset = transform()->position() - target->position();
    hasOffset_ = true;
  }
  engine::Vector3 followed = target->position();
  // Stops the camera from sinking after a car that falls below this height.
  followed.y = std::max(followed.y, kLowestFollow);
  transform()->SetPosition(engine::Lerp(transform()->position(), followed + offset, kFollowLerp));
  if (isOverFar && offset != endOffset) {
    offset = engine::Lerp(offset, endOffset, engine::Time::deltaTime());
  }
}
