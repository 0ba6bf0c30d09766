/*
 * Throws coins up from this object and moves them by hand each frame. Awake fills coins_, OnEnable
 * gives every coin a fresh random throw and Update carries it on from there, so Awake has to run
 * before the first OnEnable or that burst is empty. age_ is the one clock the coins share, and it
 * drives their shrinking.
 */
#include "hub/gold_burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/math/random.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time/time.h"

namespace Rovanta {

namespace {
using engine::kTau;
// The last share of the life in which the coins shrink to nothing.
constexpr float kShrinkShare = 0.3f;
}  // namespace

void GoldBurst::Awake() {
  for (int i = 0; i < kCoins; ++i) {
    engine::GameObject* coin = engine::GameObject::Create("Coin", transform());
    // A coin created while coinMesh is null gets no renderer and flies unseen.
    if (coinMesh) coin->AddComponent<engine::MeshRenderer>(coinMesh, coinMaterial);
    coins_.push_back({coin->transform()});
  }
}

void GoldBurst::OnEnable() {
  age_ = 0.f;
  for (size_t i = 0; i < coins_.size(); ++i) {
    Coin& c = coins_[i];
    if (!c.transform) continue;
    // Spread evenly round the circle with a little chance in each throw.
    const float around = kTau * static_cast<float>(i) / static_cast<float>(coins_.size()) +
                         engine::Random::Range(-0.25f, 0.25f);
    const float out = engine::Random::Range(5.f, 10.f);
    c.velocity = engine::Vector3(std::cos(around) * out, engine::Random::Range(17.f, 24.f), std::sin(around) * out);
    c.spinAxis = engine::Normalized(engine::Vector3(engine::Random::Range(-1.f, 1.f), 0.3f, engine::Random::Range(-1.f, 1.f)));
    c.spinSpeed = engine::Random::Range(360.f, 720.f);
    // No frame matches -1, as Update returns on dt <= 0, so the first step builds spinStep from
    // the new axis and speed.
    c.spinDt = -1.f;
    c.transform->SetLocalPosition(engine::Vector3(0.f, 0.5f, 0.f));
    c.transform->SetLocalRotation(engine::AngleAxis(engine::Random::Range(0.f, 360.f), c.spinAxis));
    c.transform->SetLocalScale(engine::Vector3(1.f));
    c.transform->gameObject()->SetActive(true);
  }
}

void GoldBurst::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.f) return;
  age_ += dt;
  // With life 1.8 the shrinking takes the last 0.54 s: the scale is 1 up to age 1.26 and 0.5 at
  // 1.53.
  const float left = std::clamp((life - age_) / (life * kShrinkShare), 0.f, 1.f);
  for (Coin& c : coins_) {
    if (!c.transform) continue;
    if (left <= 0.f) {
      c.transform->gameObject()->SetActive(false);
      continue;
    }
    c.velocity.y -= gravity * dt;
    engine::Vector3 p = c.transform->localPosition() + c.velocity * dt;
    // Coins land on the road and roll no further.
    if (p.y < 0.3f) {
      p.y = 0.3f;
      // Gravity pulls a resting coin under again next frame and the clamp lifts it back.
      c.velocity = engine::Vector3(0.f);
    }
    c.transform->SetLocalPosition(p);
    if (c.spinDt != dt) {
      c.spinDt = dt;
      c.spinStep = engine::AngleAxis(c.spinSpeed * dt, c.spinAxis);
    }
    c.transform->SetLocalRotation(c.spinStep * c.transform->localRotation());
    c.transform->SetLocalScale(engine::Vector3(left));
  }
}

}  // namespace Rovanta
