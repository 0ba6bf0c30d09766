#pragma once
// Players for the wheel-scale race, each driving the real touch area with one finger slid up or
// down at most 30 pixels a frame, as a person's thumb does:
// - a player who looks (minigames/common/human_player.h: good, average, slow) reads the floor a
//   little ahead of its car, takes the wheel size that floor asks for (the pieces' line, as a
//   player learns it) a reaction delay late and a little off, and pumps the wheels when its car
//   is jammed;
// - a careless player slides to sizes without looking at the floor: a new random size every
//   second or so, or one size held for the whole race.

#include <algorithm>
#include <cmath>
#include <deque>
#include <random>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/time/time.h"
#include "minigames/common/human_player.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/wheelscale_world.h"

namespace wheelscaletest {

// One finger on the touch area that slides the wheel size toward a target, frame by frame.
class SlidingFinger {
 public:
  static constexpr float kMaxPixelsPerFrame = 30.f;

  explicit SlidingFinger(WheelScaleWorld& w) : w_(w) {}

  // Runs one frame: the first puts the finger down, the later ones slide it toward `target`.
  void SlideToward(float target) {
    if (!down_) {
      y_ = WheelScaleWorld::Grip().y;
      w_.FingerDown(Vector2(WheelScaleWorld::Grip().x, y_));
      down_ = true;
      return;
    }
    const WheelScaleGameMgr& game = WheelScaleWorld::game();
    const float dy = std::clamp((target - game.ScaleParam()) / game.pcTouchParam,
                                -kMaxPixelsPerFrame, kMaxPixelsPerFrame);
    if (std::abs(dy) < 0.5f) {
      w_.world.Frame();
      return;
    }
    y_ += dy;
    w_.FingerTo(Vector2(WheelScaleWorld::Grip().x, y_));
  }

  void Release() {
    if (down_) w_.FingerUp(Vector2(WheelScaleWorld::Grip().x, y_));
    down_ = false;
  }

 private:
  WheelScaleWorld& w_;
  bool down_ = false;
  float y_ = 0.f;
};

// Runs `step` a frame at a time until the race is decided or `maxSeconds` passed. True when the
// player's car got to its end wall first.
template <typename Step>
bool RaceWith(Step&& step, float maxSeconds) {
  const int frames = static_cast<int>(maxSeconds / WheelScaleWorld::kFrame);
  for (int i = 0; i < frames; ++i) {
    step();
    const WheelScaleGameMgr& game = WheelScaleWorld::game();
    if (game.IsGameOver()) return !game.IsFail();
  }
  return false;
}

class WheelScaleBot {
 public:
  // How far ahead the bot reads the floor: a few car lengths, and farther the faster it goes.
  static constexpr float kLookAhead = 40.f;
  static constexpr float kLookAheadSeconds = 0.5f;
  static constexpr float kStuckDistance = 2.f;
  static constexpr int kStuckFrames = 30;
  static constexpr int kPumpPeriod = 40;

  WheelScaleBot(WheelScaleWorld& w, const WheelScale::FloorPieces& pieces,
                minigametest::PlayerKind kind = minigametest::PlayerKind::Good, uint32_t seed = 1)
      : finger_(w), pieces_(pieces), player_(kind, seed) {}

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
    const float x = WheelScaleWorld::PlayerX();
    const float speed = std::max(WheelScaleWorld::game().playerCar()->carRigid->velocity().x, 0.f);
    const double now = engine::Time::time();
    sight_.See(now, WantedAt(x + kLookAhead + speed * kLookAheadSeconds));
    if (const float* seen = sight_.Seen(now, player_.reaction()); seen && *seen != wanted_) {
      // A new floor: the next one is met after a fresh reaction, and the finger stops a little
      // off the size it aimed at.
      wanted_ = *seen;
      player_.NextReaction();
      aim_ = std::clamp(wanted_ + player_.Uniform(-0.04f, 0.04f), 0.f,
                        WheelScale::WheelScaleRules::kScaleLimit);
    }
    float target = aim_;
    // Jammed (no headway for half a second): pump the wheels up and down until the car is free,
    // as a player does when the line did not work.
    if (x > lastX_ + kStuckDistance) {
      lastX_ = x;
      stuckFrames_ = 0;
    } else if (++stuckFrames_ > kStuckFrames) {
      pumpFrames_ = (pumpFrames_ + 1) % kPumpPeriod;
      target = pumpFrames_ < kPumpPeriod / 2 ? 1.5f : 0.f;
    }
    finger_.SlideToward(target);
  }

  // Races until the player's car has reached the end wall or `maxSeconds` passed. True when the
  // player got there first.
  bool Race(float maxSeconds) {
    return RaceWith([this] { Step(); }, maxSeconds);
  }

  void Release() { finger_.Release(); }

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

  SlidingFinger finger_;
  const WheelScale::FloorPieces& pieces_;
  minigametest::HumanPlayer player_;
  minigametest::DelayedSight<float> sight_;
  float wanted_ = -1.f;
  float aim_ = 0.f;
  float lastX_ = -1e9f;
  int stuckFrames_ = 0;
  int pumpFrames_ = 0;
};

// A player who keeps sliding but never looks at the floor ahead.
class CarelessBot {
 public:
  enum class Habit {
    Random,  // a new size, drawn evenly from the whole range, every 0.5 to 1.5 s
    Fixed,   // one size (`size`) from the start to the end
  };
  static constexpr const char* Name(Habit habit) {
    return habit == Habit::Random ? "random" : "fixed";
  }

  CarelessBot(WheelScaleWorld& w, Habit habit, uint32_t seed, float size = 0.75f)
      : finger_(w), habit_(habit), player_(minigametest::PlayerKind::Careless, seed), target_(size) {}

  void Step() {
    if (habit_ == Habit::Random && --framesLeft_ <= 0) {
      target_ = player_.Uniform(0.f, WheelScale::WheelScaleRules::kScaleLimit);
      framesLeft_ = player_.UniformInt(30, 90);
    }
    finger_.SlideToward(target_);
  }
  bool Race(float maxSeconds) {
    return RaceWith([this] { Step(); }, maxSeconds);
  }
  void Release() { finger_.Release(); }

 private:
  SlidingFinger finger_;
  Habit habit_;
  minigametest::HumanPlayer player_;
  float target_;
  int framesLeft_ = 0;
};

}  // namespace wheelscaletest
