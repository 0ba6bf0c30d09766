#pragma once
// A ball-race player of one of the human-like kinds (minigames/common/human_player.h): one thumb
// held on the screen from "GO!", slid over by as much as the car must move. A player who looks
// sees the obstacles the camera shows outside the HUD, and steers by the picture of a reaction
// delay ago: it picks the nearest clear line past the next row it saw (where a sliding obstacle
// will be when the car gets there), aims its thumb a little off, and moves it at a hand's speed.
// A careless player sweeps its thumb to a new place every 0.6 s whatever is on the road; an idle
// one starts the race and never touches the screen again. Everything goes through
// BallRaceWorld's hand, the engine's pointer input.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/box_collider.h"
#include "minigames/ballrace/ballrace_world.h"
#include "minigames/common/human_player.h"

namespace ballracetest {

using minigametest::BotOutcome;
using minigametest::HumanPlayer;
using minigametest::PlayerKind;

class BallRaceBot {
 public:
  static constexpr float kThumbSpeed = 2500.f;  // screen pixels per second at 1080 wide
  static constexpr float kCarelessSweep = 0.6f;  // seconds between a careless thumb's moves

  explicit BallRaceBot(BallRaceWorld& world, PlayerKind kind = PlayerKind::Good,
                       uint32_t seed = 1)
      : w_(world), player_(kind, seed) {}

  // From the start page to "GO!", the thumb then down on the screen (not an idle player's).
  bool Begin() {
    if (!w_.StartRace()) return false;
    // The car's own width, as the player sees it.
    if (const auto* box = BallRaceWorld::car().gameObject()->GetComponent<engine::BoxCollider>())
      kCarHalf = 0.5f * box->size().x;
    start_ = engine::Time::time();
    if (!player_.Acts()) return true;
    thumb_ = BallRaceWorld::ThumbRest();
    w_.Press(thumb_);
    down_ = true;
    // Where the thumb came down, as the car's offset in world units.
    offset_ = BallRaceWorld::WorldUnder(thumb_).x - BallRaceWorld::CarAt().x;
    targetX_ = BallRaceWorld::CarAt().x;
    return true;
  }

  // One frame of driving; false once the race is no longer running.
  bool Step() {
    GameManager& game = BallRaceWorld::game();
    if (game.m_gameState != GameState::RunGame) return false;
    const double now = engine::Time::time();
    if (!player_.Acts()) {
      w_.world.Frame(testsupport::PlayerHand::frameSeconds);
    } else if (!player_.Looks()) {
      if (now >= nextSweep_) {
        nextSweep_ = now + kCarelessSweep;
        targetX_ = player_.Uniform(-5.f, 5.f);
      }
      MoveThumbTowards(targetX_);
    } else {
      sight_.See(now, Look());
      if (const Picture* seen = sight_.Seen(now, player_.reaction())) {
        const float line = ChooseLine(*seen);
        if (std::abs(line - chosenX_) > 0.2f) {
          // A new decision: the next one comes after a fresh reaction, and the thumb lands a
          // little off where it aimed.
          chosenX_ = line;
          player_.NextReaction();
          aimError_ = player_.Aim(engine::Vector2(0.f), 0.015f).x;
        }
      }
      MoveThumbTowards(chosenX_, aimError_);
    }
    Track();
    return true;
  }

  // From the start page to the end of the race.
  BotOutcome Race(float maxSeconds = 120.f) {
    BotOutcome out;
    if (!Begin()) return out;
    while (engine::Time::time() - start_ < maxSeconds && Step()) {
    }
    out.seconds = static_cast<float>(engine::Time::time() - start_);
    out.rank = BallRaceWorld::game().GetPlayerRank();
    for (float spare : spares_) tightestSpare_ = std::min(tightestSpare_, spare);
    if (down_) w_.Release(thumb_);
    down_ = false;
    // A win is a finish: the race is over with the car past the finish line.
    const float finishZ = BallRaceWorld::FinishZ();
    out.finished = BallRaceWorld::game().m_gameState == GameState::OverGame;
    out.won = BallRaceWorld::WonPastTheFinish();
    out.crashes = out.finished && !out.won ? 1 : 0;
    out.margin = out.won ? (std::isfinite(tightestSpare_) ? tightestSpare_ : 1.f)
                         : -(finishZ - BallRaceWorld::CarAt().z) / finishZ;
    return out;
  }

  // What the race showed on the way: the obstacles passed, the closest one (car side to
  // obstacle side), and the dodges with the time they left.
  // Where the thumb is on the screen now (while it is down).
  Vector2 thumb() const { return thumb_; }
  double startTime() const { return start_; }
  int obstaclesPassed() const { return static_cast<int>(passed_.size()); }
  float closestClearance() const { return closest_; }
  int dodged() const { return static_cast<int>(spares_.size()); }
  float tightestSpare() const { return tightestSpare_; }
  float fastestAtFirstRow() const { return speedAtFirstRow_; }

 private:
  static constexpr float kMargin = 0.5f;
  static constexpr float kLookAhead = 1.1f;  // seconds of road a dodge is measured over

  struct Obstacle {
    const engine::GameObject* object;
    float x, z, halfWidth;
    bool sliding;
    bool slidingRight;
  };
  struct Picture {
    float carX = 0.f, carZ = 0.f, speed = 0.f;
    std::vector<Obstacle> obstacles;  // the ones on show
  };

  // The obstacles whose z lies in [from, to], as the game has them now.
  static std::vector<Obstacle> Obstacles(float from, float to) {
    std::vector<Obstacle> out;
    for (RoadItem* chunk : BallRaceWorld::Chunks()) {
      const float cz = chunk->transform()->position().z;
      if (cz + 60.f < from || cz > to) continue;
      for (const auto& item : chunk->m_Obstacles) {
        if (!item || !item->activeSelf() || !item->CompareTag(GameManager::kObstacleTag)) continue;
        const Vector3 p = item->transform()->position();
        if (p.z < from || p.z > to) continue;
        const ObstacleItem* o = item->GetComponent<ObstacleItem>();
        const float half = 0.5f * item->GetComponent<engine::BoxCollider>()->size().x;
        const bool sliding = o && o->m_obstacleType == ObstacleType::DynamicCollider;
        out.push_back(
            {item, p.x, p.z, half, sliding, o && o->m_obstacleFoward == ObstacleFoward::MoveRight});
      }
    }
    return out;
  }

  // This frame's picture: the car, and the obstacles ahead that show on the screen and are not
  // under the panel.
  static Picture Look() {
    Picture p;
    const Vector3 car = BallRaceWorld::CarAt();
    p.carX = car.x;
    p.carZ = car.z;
    p.speed = BallRaceWorld::game().speed;
    const engine::Camera* camera = engine::Camera::main();
    const auto hud = minigametest::HudRects({BallRaceWorld::panel().gameObject()});
    for (const Obstacle& o : Obstacles(car.z + 1.f, car.z + 200.f)) {
      const Vector3 at = o.object->transform()->position() + Vector3(0.f, 0.5f, 0.f);
      if (camera && minigametest::OnScreen(*camera, at, hud)) p.obstacles.push_back(o);
    }
    return p;
  }

  // Where a sliding obstacle's x will be after `t` seconds: back and forth over [-5, 5].
  static float SlideAfter(float x, bool right, float t) {
    float v = right ? ObstacleItem::kSlideSpeed : -ObstacleItem::kSlideSpeed;
    const float step = 1.f / 60.f;
    for (float s = 0.f; s < t; s += step) {
      if (v > 0.f && x >= 5.f) v = -v;
      if (v < 0.f && x <= -5.f) v = -v;
      x = std::clamp(x + v * step, -5.f, 5.f);
    }
    return x;
  }

  // Whether the car's centre at `x` runs into one of `ahead`, from a car at `carZ`.
  bool Blocked(float x, const std::vector<Obstacle>& ahead, float carZ, float speed,
               float margin = kMargin) const {
    for (const Obstacle& o : ahead) {
      const float reach = o.halfWidth + kCarHalf + margin;
      if (!o.sliding) {
        if (std::abs(x - o.x) < reach) return true;
        continue;
      }
      // A slider: where it is while the car is alongside it.
      const float t = std::max(0.f, (o.z - carZ) / std::max(speed, 1.f));
      for (float dt : {-0.15f, 0.f, 0.15f}) {
        if (std::abs(x - SlideAfter(o.x, o.slidingRight, std::max(0.f, t + dt))) < reach)
          return true;
      }
    }
    return false;
  }

  // The nearest clear line past the next row of the picture; the present aim when none is.
  float ChooseLine(const Picture& seen) const {
    std::vector<Obstacle> ahead;
    for (const Obstacle& o : seen.obstacles)
      if (o.z > seen.carZ + 1.f) ahead.push_back(o);
    std::sort(ahead.begin(), ahead.end(),
              [](const Obstacle& a, const Obstacle& b) { return a.z < b.z; });
    // Only the next row matters now; the one after is for a later look.
    if (!ahead.empty()) {
      const float nextZ = ahead.front().z;
      ahead.erase(std::remove_if(ahead.begin(), ahead.end(),
                                 [&](const Obstacle& o) { return o.z > nextZ + 2.f; }),
                  ahead.end());
    }
    if (ahead.empty()) return chosenX_;
    float best = chosenX_, bestCost = std::numeric_limits<float>::infinity();
    for (float x = -5.25f; x <= 5.25f + 1e-3f; x += 0.25f) {
      if (Blocked(x, ahead, seen.carZ, seen.speed)) continue;
      // From where the thumb already sends the car.
      const float cost = std::abs(x - chosenX_);
      if (cost < bestCost) {
        bestCost = cost;
        best = x;
      }
    }
    return best;
  }

  // What the race showed: clearances beside the car, the speed at the first row, and the spare
  // of each dodge (an obstacle in the car's line when it came within a second of road is
  // watched until the car is clear of it; the time then left is the spare).
  void Track() {
    const Vector3 car = BallRaceWorld::CarAt();
    const float speed = std::max(BallRaceWorld::game().speed, 1.f);
    for (const Obstacle& o : Obstacles(car.z - 1.f, car.z + 1.f)) {
      if (std::find(passed_.begin(), passed_.end(), o.object) != passed_.end()) continue;
      if (passed_.empty()) speedAtFirstRow_ = BallRaceWorld::game().speed;
      passed_.push_back(o.object);
      closest_ = std::min(closest_, std::abs(car.x - o.x) - o.halfWidth - kCarHalf);
    }
    for (const Obstacle& o : Obstacles(car.z + 1.f, car.z + speed * kLookAhead)) {
      if (std::find(watched_.begin(), watched_.end(), o.object) != watched_.end()) continue;
      if (Blocked(car.x, {o}, car.z, speed, 0.f)) {
        watched_.push_back(o.object);
        watching_.push_back(o);
      }
    }
    for (auto it = watching_.begin(); it != watching_.end();) {
      if (it->z < car.z) {
        it = watching_.erase(it);  // a slider that left the line by itself, or a hit
        continue;
      }
      const float x = it->object->transform()->position().x;
      if (std::abs(car.x - x) >= it->halfWidth + kCarHalf) {
        spares_.push_back((it->z - car.z) / speed);
        it = watching_.erase(it);
        continue;
      }
      ++it;
    }
  }

  void MoveThumbTowards(float carX, float aimError = 0.f) {
    const Vector3 car = BallRaceWorld::CarAt();
    const Vector2 want = BallRaceWorld::SteerScreenOf(Vector3(carX + offset_, car.y, car.z));
    const float width = static_cast<float>(engine::Screen::width());
    const float reach = kThumbSpeed * testsupport::PlayerHand::frameSeconds * width / 1080.f;
    const float dx = std::clamp(want.x + aimError - thumb_.x, -reach, reach);
    // A tiny tremble keeps the touch moving, as a held thumb does.
    thumb_.x = std::clamp(thumb_.x + dx + (jitter_ = -jitter_), 1.f, width - 1.f);
    w_.MoveTo(thumb_);
  }

  BallRaceWorld& w_;
  HumanPlayer player_;
  float kCarHalf = 1.05f;
  minigametest::DelayedSight<Picture> sight_;
  double start_ = 0.0;
  double nextSweep_ = 0.0;
  float targetX_ = 0.f;
  float chosenX_ = 0.f;
  float aimError_ = 0.f;
  std::vector<const engine::GameObject*> passed_;
  std::vector<const engine::GameObject*> watched_;
  std::vector<Obstacle> watching_;
  std::vector<float> spares_;
  float closest_ = std::numeric_limits<float>::infinity();
  float tightestSpare_ = std::numeric_limits<float>::infinity();
  float speedAtFirstRow_ = 0.f;
  Vector2 thumb_{0.f};
  bool down_ = false;
  float offset_ = 0.f;
  float jitter_ = 0.5f;
};

}  // namespace ballracetest
