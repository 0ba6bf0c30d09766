/*
 * Adds a sine lift to the position saved in Awake, so no drift builds up.
 */
#include "hub/guide_arrow_bob.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace Rovanta {

void GuideArrowBob::Awake() { base_ = transform()->localPosition(); }

void GuideArrowBob::Update() {
  constexpr float kTau = 6.28318530718f;
  const float phase = static_cast<float>(engine::Time::unscaledTime()) / std::max(period, 0.05f);
  // Height 1.6 gives 0 to 1.6, never below base_.
  const float lift = 0.5f * height * (1.f + std::sin(kTau * phase));
  transform()->SetLocalPosition(base_ + engine::Vector3(0.f, lift, 0.f));
}

}  // namespace Rovanta
