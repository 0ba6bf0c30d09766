#include "minigames/wheelscale/roof_cutaway.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "minigames/wheelscale/car_ctrl.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace WheelScale {

namespace {

using engine::Vector3;

// Points of the player's car the camera must see: its nose, its middle and its tail, at the
// height of its roof line (the car is drawn six times the hub's size: about 24 units long).
constexpr float kCarHalfLength = 13.f;
constexpr float kCarSightHeight = 7.f;
// How much a roof is grown before it counts as in the way: the car's half width and a little.
constexpr float kMargin = 8.f;

// Slab test of the segment a–b against the box [lo, hi].
bool SegmentMeetsBox(const Vector3& a, const Vector3& b, const Vector3& lo, const Vector3& hi) {
  float t0 = 0.f, t1 = 1.f;
  for (int i = 0; i < 3; ++i) {
    const float d = b[i] - a[i];
    if (std::abs(d) < 1e-6f) {
      if (a[i] < lo[i] || a[i] > hi[i]) return false;
      continue;
    }
    float ta = (lo[i] - a[i]) / d, tb = (hi[i] - a[i]) / d;
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

std::vector<RoofCutaway*>& RoofCutaway::All() {
  static std::vector<RoofCutaway*> all;
  return all;
}

void RoofCutaway::OnEnable() { All().push_back(this); }

void RoofCutaway::OnDisable() {
  auto& all = All();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool RoofCutaway::Crosses(const Vector3& a, const Vector3& b, float margin) const {
  // The roof stands unrotated in its lane: its world box is the corners' bounds.
  Vector3 lo(1e30f), hi(-1e30f);
  for (int c = 0; c < 8; ++c) {
    const Vector3 local(c & 1 ? 0.5f * size_.x : -0.5f * size_.x,
                        c & 2 ? 0.5f * size_.y : -0.5f * size_.y,
                        c & 4 ? 0.5f * size_.z : -0.5f * size_.z);
    const Vector3 p = transform()->TransformPoint(local);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return SegmentMeetsBox(a, b, lo - Vector3(margin), hi + Vector3(margin));
}

bool RoofCutaway::CutAway() const {
  const engine::GameObject* look = look_;
  return look && !look->activeSelf();
}

bool RoofCutaway::RoofAbove(const Vector3& p, float height) {
  for (const RoofCutaway* roof : All()) {
    if (roof->Crosses(p, p + Vector3(0.f, height, 0.f), 2.f)) return true;
  }
  return false;
}

void RoofCutaway::LateUpdate() {
  engine::GameObject* look = look_;
  if (!look) return;
  bool inTheWay = false;
  const WheelScaleGameMgr* game = WheelScaleGameMgr::instance;
  const engine::Camera* camera = engine::Camera::main();
  const CarCtrl* car = game ? game->playerCar() : nullptr;
  if (car && camera) {
    const Vector3 eye = camera->transform()->position();
    const engine::Transform* t = car->transform();
    for (float along : {-kCarHalfLength, 0.f, kCarHalfLength}) {
      const Vector3 point = t->position() + Vector3(along, kCarSightHeight, 0.f);
      if (Crosses(eye, point, kMargin)) inTheWay = true;
    }
  }
  if (look->activeSelf() == inTheWay) look->SetActive(!inTheWay);
}

}  // namespace WheelScale
