#pragma once
// A player that races the way a person does: one thumb held on the screen from "GO!", looking
// down the road about a second ahead, it picks the nearest clear line past the next obstacle
// (where a sliding one will be when the car gets there) and slides its thumb over by as much as
// the car must move. It looks again only every quarter of a second, a person's reaction time,
// and its thumb moves at a hand's speed. Everything goes through BallRaceWorld's hand.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/box_collider.h"
#include "minigames/ballrace/ballrace_world.h"

namespace ballracetest {

class BallRaceBot {
 public:
  static constexpr int kReactionFrames = 15;    // 0.25 s
  static constexpr float kThumbSpeed = 2500.f;  // screen pixels per second
  static constexpr float kLookAhead = 1.1f;     // seconds of road

  explicit BallRaceBot(BallRaceWorld& world) : w_(world) {}

  struct Result {
    bool won = false;
    float seconds = 0.f;  // from "GO!" to the finish
    int obstaclesPassed = 0;
    float closestClearance =
        std::numeric_limits<float>::infinity();  // units, car side to obstacle side
    int rank = 0;                                // at the finish
    // Seconds left before reaching an obstacle when the car had moved out of its way, over the
    // obstacles that stood in the car's line when first seen: the race's difficulty curve.
    float tightestSpare = std::numeric_limits<float>::infinity();
    float meanSpare = 0.f;
    int dodged = 0;
  };

  // From the start page to "GO!", the thumb then down on the screen.
  bool Begin() {
    if (!w_.StartRace()) return false;
    start_ = engine::Time::time();
    thumb_ = BallRaceWorld::ThumbRest();
    w_.Press(thumb_);
    // Where the thumb came down, as the car's offset in world units.
    offset_ = BallRaceWorld::WorldUnder(thumb_).x - BallRaceWorld::CarAt().x;
    return true;
  }

  // One frame of driving; false once the race is no longer running.
  bool Step() {
    GameManager& game = BallRaceWorld::game();
    if (game.m_gameState != GameState::RunGame) return false;
    if (frame_++ % kReactionFrames == 0) targetX_ = ChooseLine();
    MoveThumbTowards(targetX_);
    TrackDodges();
    // Clearances of the obstacles beside the car.
    const Vector3 car = BallRaceWorld::CarAt();
    for (const Obstacle& o : Obstacles(car.z - 1.f, car.z + 1.f)) {
      if (std::find(passed_.begin(), passed_.end(), o.object) != passed_.end()) continue;
      passed_.push_back(o.object);
      const float clearance = std::abs(car.x - o.x) - o.halfWidth - kCarHalf;
      result_.closestClearance = std::min(result_.closestClearance, clearance);
    }
    return true;
  }

  // From the start page to the end of the race.
  Result Race(float maxSeconds = 120.f) {
    if (!Begin()) return result_;
    while (engine::Time::time() - start_ < maxSeconds && Step()) {
    }
    result_.seconds = static_cast<float>(engine::Time::time() - start_);
    result_.obstaclesPassed = static_cast<int>(passed_.size());
    result_.rank = BallRaceWorld::game().GetPlayerRank();
    result_.dodged = static_cast<int>(spares_.size());
    for (float spare : spares_) {
      result_.tightestSpare = std::min(result_.tightestSpare, spare);
      result_.meanSpare += spare / static_cast<float>(spares_.size());
    }
    w_.Release(thumb_);
    // A win is a finish: the race is over with the car past the finish line.
    const auto chunks = BallRaceWorld::Chunks();
    const float finishZ = chunks[static_cast<std::size_t>(BallRaceWorld::game().GetCurrentCount())]
                              ->m_End->transform()
                              ->position()
                              .z;
    result_.won = BallRaceWorld::game().m_gameState == GameState::OverGame &&
                  BallRaceWorld::CarAt().z >= finishZ - 3.f;
    return result_;
  }

 private:
  static constexpr float kCarHalf = 1.05f;
  static constexpr float kMargin = 0.5f;

  struct Obstacle {
    const engine::GameObject* object;
    float x, z, halfWidth;
    bool sliding;
    float slideFrom;  // its x now
    bool slidingRight;
  };

  // The obstacles on show whose z lies in [from, to].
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
        out.push_back({item, p.x, p.z, half, sliding, p.x,
                       o && o->m_obstacleFoward == ObstacleFoward::MoveRight});
      }
    }
    return out;
  }

  // Where a sliding obstacle's x will be after `t` seconds: back and forth over [-5, 5].
  static float SlideAfter(const Obstacle& o, float t) {
    float x = o.slideFrom,
          v = o.slidingRight ? ObstacleItem::kSlideSpeed : -ObstacleItem::kSlideSpeed;
    const float step = 1.f / 60.f;
    for (float s = 0.f; s < t; s += step) {
      if (v > 0.f && x >= 5.f) v = -v;
      if (v < 0.f && x <= -5.f) v = -v;
      x = std::clamp(x + v * step, -5.f, 5.f);
    }
    return x;
  }

  // Blocked spans of x for the car's centre near the next obstacles ahead.
  static bool Blocked(float x, const std::vector<Obstacle>& ahead, float carZ, float speed) {
    for (const Obstacle& o : ahead) {
      const float reach = o.halfWidth + kCarHalf + kMargin;
      if (!o.sliding) {
        if (std::abs(x - o.x) < reach) return true;
        continue;
      }
      // A slider: where it is while the car is alongside it.
      const float t = std::max(0.f, (o.z - carZ) / std::max(speed, 1.f));
      for (float dt : {-0.15f, 0.f, 0.15f}) {
        if (std::abs(x - SlideAfter(o, std::max(0.f, t + dt))) < reach) return true;
      }
    }
    return false;
  }

  float ChooseLine() const {
    const Vector3 car = BallRaceWorld::CarAt();
    const float speed = BallRaceWorld::game().speed;
    std::vector<Obstacle> ahead =
        Obstacles(car.z + 1.f, car.z + std::max(speed, 50.f) * kLookAhead);
    std::sort(ahead.begin(), ahead.end(),
              [](const Obstacle& a, const Obstacle& b) { return a.z < b.z; });
    // Only the next row matters now; the one after is for the next look.
    if (!ahead.empty()) {
      const float nextZ = ahead.front().z;
      ahead.erase(std::remove_if(ahead.begin(), ahead.end(),
                                 [&](const Obstacle& o) { return o.z > nextZ + 2.f; }),
                  ahead.end());
    }
    float best = car.x, bestCost = std::numeric_limits<float>::infinity();
    for (float x = -5.25f; x <= 5.25f + 1e-3f; x += 0.25f) {
      if (Blocked(x, ahead, car.z, speed)) continue;
      const float cost = std::abs(x - car.x);
      if (cost < bestCost) {
        bestCost = cost;
        best = x;
      }
    }
    return best;
  }

  // Obstacles ahead that block the car's present line are watched until the car is out of their
  // way; the time then left before reaching them is the spare of that dodge.
  void TrackDodges() {
    const Vector3 car = BallRaceWorld::CarAt();
    const float speed = std::max(BallRaceWorld::game().speed, 1.f);
    for (const Obstacle& o : Obstacles(car.z + 1.f, car.z + speed * kLookAhead)) {
      if (std::find(watched_.begin(), watched_.end(), o.object) != watched_.end()) continue;
      if (Blocked(car.x, {o}, car.z, speed)) {
        watched_.push_back(o.object);
        watching_.push_back(o);
      }
    }
    for (auto it = watching_.begin(); it != watching_.end();) {
      if (it->z < car.z) {
        it = watching_.erase(it);  // a slider that left the line by itself
        continue;
      }
      // Out of its way: clear of where it stands now (a slider keeps sliding), without margin.
      const float x = it->object->transform()->position().x;
      if (std::abs(car.x - x) >= it->halfWidth + kCarHalf) {
        spares_.push_back((it->z - car.z) / speed);
        it = watching_.erase(it);
        continue;
      }
      ++it;
    }
  }

  void MoveThumbTowards(float carX) {
    const Vector3 car = BallRaceWorld::CarAt();
    const Vector2 want = BallRaceWorld::ScreenOf(Vector3(carX + offset_, car.y, car.z));
    const float reach =
        kThumbSpeed * BallRaceWorld::kFrame * static_cast<float>(engine::Screen::width()) / 1080.f;
    const float dx = std::clamp(want.x - thumb_.x, -reach, reach);
    // A tiny tremble keeps the touch moving, as a held thumb does.
    const float right = static_cast<float>(engine::Screen::width()) - 1.f;
    thumb_.x = std::clamp(thumb_.x + dx + (jitter_ = -jitter_), 1.f, right);
    w_.MoveTo(thumb_);
  }

  BallRaceWorld& w_;
  Result result_;
  double start_ = 0.0;
  int frame_ = 0;
  float targetX_ = 0.f;
  std::vector<const engine::GameObject*> passed_;
  std::vector<const engine::GameObject*> watched_;
  std::vector<Obstacle> watching_;
  std::vector<float> spares_;
  Vector2 thumb_{0.f};
  float offset_ = 0.f;
  float jitter_ = 0.5f;
};

}  // namespace ballracetest
