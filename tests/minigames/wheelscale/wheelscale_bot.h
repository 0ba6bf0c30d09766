#pragma once
// A good player for the wheel-scale race: it reads the floor a little ahead of its car, takes
// the wheel size that floor asks for (the pieces' line, as a player learns it) about a quarter
// of a second late, and slides one finger up or down on the touch area to get there.

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/wheelscale_world.h"

namespace wheelscaletest {

class WheelScaleBot {
 public:
  // How far ahead the bot reads the floor: a few car lengths, and farther the faster it goes.
  static constexpr float kLookAhead = 40.f;
  static constexpr float kLookAheadSeconds = 0.5f;
  static constexpr int kReactionFrames = 15;  // a quarter of a second at 60 frames
  static constexpr float kMaxPixelsPerFrame = 30.f;
  static constexpr float kStuckDistance = 2.f;
  static constexpr int kStuckFrames = 30;
  static constexpr int kPumpPeriod = 40;

  WheelScaleBot(WheelScaleWorld& w, const WheelScale::FloorPieces& pieces)
      : w_(w), pieces_(pieces) {}

  // The size the floor at lane-local x asks for.
  float WantedAt(float x) const {
    using WheelScale::WheelScaleRules;
    const WheelScaleGameMgr& game = WheelScaleWorld::game();
    const int n = game.floorCount();
    const float fromFirst = x - WheelScaleRules::kFirstFloorZ;
    int i = static_cast<int>(std::floor(fromFirst / WheelScaleRules::kFloorSpacing));
    if (i >= n) return 0.f;
    float local =
        (fromFirst - WheelScaleRules::kFloorSpacing * static_cast<float>(std::max(i, 0))) /
        WheelScaleGameMgr::kFloorScale;
    if (i < 0) {
      i = 0;
      local = 0.f;
    }
    const WheelScale::FloorPiece* piece = PieceOf(i);
    if (!piece) return 0.f;
    float wanted = piece->plan.front().y;
    for (const engine::Vector2& step : piece->plan) {
      if (step.x <= local) wanted = step.y;
    }
    return wanted;
  }

  // Holds the finger down and steers the size for one frame (runs the frame).
  void Step() {
    const WheelScaleGameMgr& game = WheelScaleWorld::game();
    if (!down_) {
      y_ = WheelScaleWorld::Grip().y;
      w_.FingerDown(Vector2(WheelScaleWorld::Grip().x, y_));
      down_ = true;
      return;
    }
    const float x = WheelScaleWorld::PlayerX();
    const float speed = std::max(WheelScaleWorld::game().playerCar()->carRigid->velocity().x, 0.f);
    seen_.push_back(WantedAt(x + kLookAhead + speed * kLookAheadSeconds));
    if (static_cast<int>(seen_.size()) > kReactionFrames) seen_.pop_front();
    float target = seen_.front();
    // Jammed (no headway for half a second): pump the wheels up and down until the car is free,
    // as a player does when the line did not work.
    if (x > lastX_ + kStuckDistance) {
      lastX_ = x;
      stuckFrames_ = 0;
    } else if (++stuckFrames_ > kStuckFrames) {
      pumpFrames_ = (pumpFrames_ + 1) % kPumpPeriod;
      target = pumpFrames_ < kPumpPeriod / 2 ? 1.5f : 0.f;
    }
    const float dy = std::clamp((target - game.ScaleParam()) / game.pcTouchParam,
                                -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    if (std::abs(dy) < 0.5f) {
      w_.world.Frame();
      return;
    }
    y_ += dy;
    w_.FingerTo(Vector2(WheelScaleWorld::Grip().x, y_));
  }

  // Races until the player's car has reached the end wall or `maxSeconds` passed. True when the
  // player got there first.
  bool Race(float maxSeconds) {
    const int frames = static_cast<int>(maxSeconds / WheelScaleWorld::kFrame);
    for (int i = 0; i < frames; ++i) {
      Step();
      const WheelScaleGameMgr& game = WheelScaleWorld::game();
      if (game.IsGameOver()) return !game.IsFail();
    }
    return false;
  }

  void Release() {
    if (down_) w_.FingerUp(Vector2(WheelScaleWorld::Grip().x, y_));
    down_ = false;
  }

 private:
  const WheelScale::FloorPiece* PieceOf(int floor) const {
    engine::Transform* lane = WheelScaleWorld::game().floorParnetTrm[WheelScaleScene::kPlayerLane];
    if (!lane) return nullptr;
    engine::Transform* point = lane->Find("floorPoint" + std::to_string(floor + 1));
    if (!point || point->childCount() == 0) return nullptr;
    const std::string& name = point->GetChild(0)->gameObject()->name();
    for (const WheelScale::FloorPiece& piece : pieces_.pieces) {
      if (piece.name == name) return &piece;
    }
    return nullptr;
  }

  WheelScaleWorld& w_;
  const WheelScale::FloorPieces& pieces_;
  std::deque<float> seen_;
  bool down_ = false;
  float y_ = 0.f;
  float lastX_ = -1e9f;
  int stuckFrames_ = 0;
  int pumpFrames_ = 0;
};

}  // namespace wheelscaletest
