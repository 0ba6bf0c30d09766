/*
 * Watches how far the player's car gets along world x and, after a second without enough gain,
 * makes one arrow of the panel pulse. Update decides which hint applies, Show keeps the pulse and
 * resets the old arrow's size when the hint changes, and Arrow looks the object up anew on each
 * call.
 */
#include "minigames/wheelscale/jam_hint.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/time/time.h"
#include "minigames/wheelscale/car_ctrl.h"
#include "minigames/wheelscale/roof_cutaway.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"

namespace WheelScale {

namespace {
// How high above the car's root a roof counts as the one it is wedged under.
constexpr float kRoofReach = 30.f;
constexpr float kPulsesPerSecond = 2.f;
}  // namespace

engine::Transform* JamHint::Arrow(Hint hint) const {
  WheelScaleUIMgr* ui = WheelScaleUIMgr::instance;
  if (!ui || hint == Hint::None) return nullptr;
  return ui->transform()->Find(hint == Hint::Smaller ? "GameAnchor/ScaleBg/Down"
                                                     : "GameAnchor/ScaleBg/Up");
}

void JamHint::Show(Hint hint) {
  if (hint != hint_) {
    if (engine::Transform* old = Arrow(hint_)) old->SetLocalScale(engine::Vector3(1.f));
    hint_ = hint;
    pulseTime_ = 0.f;
  }
  if (engine::Transform* arrow = Arrow(hint_)) {
    // The sine's absolute value peaks twice a second: at 0.25 s it is 1 and the arrow stands at
    // 1.35, at 0.5 s it is back at 1.
    const float pulse = std::abs(std::sin(3.14159265f * kPulsesPerSecond * pulseTime_));
    arrow->SetLocalScale(engine::Vector3(1.f + kPulse * pulse));
  }
}

void JamHint::Update() {
  const WheelScaleGameMgr* game = WheelScaleGameMgr::instance;
  const CarCtrl* car = game ? game->playerCar() : nullptr;
  if (!game || !car || !game->IsStartMove() || game->IsGameOver() || !car->CanDrive()) {
    Show(Hint::None);
    sinceHeadway_ = 0.f;
    // So far back that the first frame of driving counts as headway and starts the clock afresh.
    lastX_ = -1e30f;
    return;
  }
  const float dt = engine::Time::deltaTime();
  pulseTime_ += dt;
  const engine::Vector3 at = car->transform()->position();
  // lastX_ moves on a gain above 3 units, so a car that creeps 2 units or rolls back still counts
  // as jammed.
  if (at.x > lastX_ + kHeadway) {
    lastX_ = at.x;
    sinceHeadway_ = 0.f;
    Show(Hint::None);
    return;
  }
  sinceHeadway_ += dt;
  if (sinceHeadway_ < kJamSeconds) return;
  // Wedged under a roof, or with its nose against a roof's edge.
  bool underRoof = false;
  for (float ahead : {0.f, 8.f, 16.f, 24.f}) {
    underRoof |= RoofCutaway::RoofAbove(at + engine::Vector3(ahead, 0.f, 0.f), kRoofReach);
  }
  Show(underRoof ? Hint::Smaller : Hint::Bigger);
}

}  // namespace WheelScale
