#pragma once
// Where something sits inside an ancestor's frame, from local values only: it stays exactly the
// same while nothing between the two moves, however the ancestor itself moves.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/transform.h"

namespace engine {

struct LocalPose {
  Vector3 position{0.f};  // in the frame's axes, scaled by the frame's world scale
  Quaternion rotation = QuaternionIdentity();
  Vector3 scale{1.f};     // world scale of `t`, made positive
};

// Pose of the point `offset` (in t's local space) in the frame of `frame`, an ancestor of t or t
// itself. The frame's position and rotation are left out.
inline LocalPose PoseInFrame(const Transform* t, const Transform* frame, const Vector3& offset) {
  glm::mat4 chain(1.f);
  LocalPose pose;
  for (; t && t != frame; t = t->parent()) {
    chain = glm::translate(glm::mat4(1.f), t->localPosition()) *
            glm::mat4_cast(t->localRotation()) * glm::scale(glm::mat4(1.f), t->localScale()) *
            chain;
    pose.rotation = t->localRotation() * pose.rotation;
    pose.scale *= t->localScale();
  }
  const Vector3 frameScale = frame->lossyScale();
  pose.position = frameScale * Vector3(chain * glm::vec4(offset, 1.f));
  pose.rotation = glm::normalize(pose.rotation);
  pose.scale = glm::abs(pose.scale * frameScale);
  return pose;
}

// World pose and scale of the point `offset` in t's local space, composed position, rotation and
// scale level by level. Much cheaper than the matrix chain; it agrees with it (to rounding) except
// under rotated non-uniformly scaled parents, where a shape cannot follow the skew anyway.
inline LocalPose WorldPose(const Transform* t, const Vector3& offset) {
  LocalPose pose;
  pose.position = offset;
  for (; t; t = t->parent()) {
    pose.position = t->localPosition() + t->localRotation() * (t->localScale() * pose.position);
    pose.rotation = t->localRotation() * pose.rotation;
    pose.scale *= t->localScale();
  }
  pose.rotation = glm::normalize(pose.rotation);
  pose.scale = glm::abs(pose.scale);
  return pose;
}

}  // namespace engine
