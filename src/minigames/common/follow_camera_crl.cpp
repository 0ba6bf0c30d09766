#include "minigames/common/follow_camera_crl.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace {
// The follow lerp's factor per second; the clamp makes it a snap at any frame rate.
constexpr float kFollowRate = 100.f;
}  // namespace

void FollowCameraCrl::Start() {
  // The target is taken once: a car rebuilt later is not picked up again.
  if (engine::GameObject* player = engine::GameObject::FindWithTag(kTargetTag)) {
    targetTrm = player->transform();
    offset = transform()->position() - player->transform()->position();
  }
}

void FollowCameraCrl::FarTargetMove() {
  endOffset = offset * kFarFactor;
  isOverFar = true;
}

void FollowCameraCrl::LateUpdate() {
  engine::Transform* target = targetTrm;
  if (!target) return;
  const float dt = engine::Time::deltaTime();
  transform()->SetPosition(
      engine::Lerp(transform()->position(), target->position() + offset, kFollowRate * dt));
  if (isOverFar && offset != endOffset) offset = engine::Lerp(offset, endOffset, dt);
}
