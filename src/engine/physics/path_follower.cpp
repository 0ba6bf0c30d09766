/*
 * Advances a share of the path's length by speed and frame time, then places the object there.
 * Update, SetPosition and SetPath all go through Place, which needs a path. They also share
 * atEnd_, a latch that keeps the end event from repeating while the follower stays at the end.
 */
#include "engine/physics/path_follower.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/follow_path.h"
#include "engine/time/time.h"

namespace engine {

int PathFollower::Event::AddListener(Listener listener) {
  listeners_.emplace_back(nextId_, std::move(listener));
  return nextId_++;
}

void PathFollower::Event::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void PathFollower::Event::Invoke() {
  // A copy: a listener may add or remove listeners, or destroy the follower.
  const auto listeners = listeners_;
  for (const auto& entry : listeners) entry.second();
}

void PathFollower::SetPath(FollowPath* path) {
  path_ = path;
  atEnd_ = false;
  if (path) Place();
}

float PathFollower::pathLength() const { return path_ ? path_->length() : 0.f; }

void PathFollower::SetPosition(float share) {
  position_ = Clamp01(share);
  if (position_ < 1.f) atEnd_ = false;
  if (path_) Place();
}

void PathFollower::Update() {
  FollowPath* path = path_;
  if (!playing_ || !path) return;
  const float length = path->length();
  if (length <= 0.f) return;
  const float before = position_;
  // Distance becomes a share: speed 2 for 0.5 seconds on a path of length 10 adds 0.1.
  position_ = Clamp01(position_ + speed_ * Time::deltaTime() / length);
  if (position_ < 1.f) atEnd_ = false;
  if (position_ != before) Place();
  if (position_ >= 1.f && !atEnd_ && speed_ > 0.f) {
    // Set before Invoke so that a listener moving Position back can clear it. Nothing here touches
    // the follower after Invoke, since a listener may destroy it.
    atEnd_ = true;
    onEndReached.Invoke();
  }
}

void PathFollower::Place() {
  FollowPath* path = path_;
  const float distance = position_ * path->length();
  const Vector3 tangent = path->TangentAt(distance);
  transform()->SetPositionAndRotation(path->PositionAt(distance),
                                      LookRotation(tangent, path->transform()->up()));
}

}  // namespace engine
