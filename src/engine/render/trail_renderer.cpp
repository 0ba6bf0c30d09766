/*
 * Keeps a moving object's recent positions in a ring buffer, expiring old points before adding a
 * new one each LateUpdate, and registers with the render world while enabled. Pauses set broken_,
 * which the next point turns into a strip start.
 */
#include "engine/render/trail_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_world.h"
#include "engine/time/time.h"

namespace engine {

void TrailRenderer::Awake() { points_.resize(static_cast<size_t>(std::max(maxPoints, 2))); }

void TrailRenderer::OnEnable() {
  RenderWorld::Add(RenderWorld::Get().trails, this);
  broken_ = true;
}

void TrailRenderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::TryGet()) RenderWorld::Remove(w->trails, this);
}

void TrailRenderer::Clear() {
  head_ = count_ = 0;
  broken_ = true;
  dropped_ = false;
}

void TrailRenderer::Push(const Point& p) {
  const int cap = static_cast<int>(points_.size());
  if (count_ == cap) {
    // A full ring gives up its oldest point, so the newest always fits.
    head_ = (head_ + 1) % cap;
    --count_;
  }
  points_[(head_ + count_) % cap] = p;
  ++count_;
}

void TrailRenderer::LateUpdate() {
  // Push takes indices modulo the ring's size, so it must not be empty.
  if (points_.empty()) Awake();
  clock_ += useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  // Drop points that have faded out.
  while (count_ > 0 && clock_ - points_[head_].birth >= time) {
    head_ = (head_ + 1) % static_cast<int>(points_.size());
    --count_;
  }
  if (!emitting || alpha <= 0.f) {
    broken_ = true;
    return;
  }
  const Vector3 here = transform()->position();
  // Standing still drops nothing, even once the old points have faded.
  if (dropped_ && Distance(lastDrop_, here) < minVertexDistance) return;
  // With no points left there is nothing to join, so a new strip starts.
  Push({here, clock_, std::clamp(alpha, 0.f, 1.f), broken_ || count_ == 0});
  lastDrop_ = here;
  dropped_ = true;
  broken_ = false;
}

}  // namespace engine
