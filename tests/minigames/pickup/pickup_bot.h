#pragma once
// A player for the pick-up run who looks at the road and only holds or lets go of the screen,
// through the same pointer input a person uses. Every quarter second it picks, from what it
// sees (the cars and trains on screen and the rhythm of their spawners), the earliest plan of
// "let go for a while, then hold" that keeps its car clear of everything; what it picks takes
// effect a quarter second later, a person's reaction time.

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/follow_path.h"
#include "engine/time/time.h"
#include "minigames/pickup/car_templates.h"
#include "minigames/pickup/enemy_car_manager.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/enemy_train_manager.h"
#include "minigames/pickup/pickup_world.h"

namespace pickuptest {

class PickupBot {
 public:
  static constexpr int kDecisionFrames = 15;
  static constexpr float kReaction = kDecisionFrames * PickupWorld::kFrame;
  static constexpr float kHorizon = 8.f;
  static constexpr float kMargin = 0.4f;  // extra clearance around every box, world units
  static constexpr int kMaxWaitSteps = 24;

  enum class Style { Careful, Careless, Idle };

  explicit PickupBot(PickupWorld& w, Style style = Style::Careful) : w_(w), style_(style) {}

  // Plays the started race to its end. True on a win; `spare` gets the rival's distance from
  // the finish when the player won (world units), the closest look at the rival's lead.
  bool Race(float maxSeconds, float* spare = nullptr) {
    const int frames = static_cast<int>(maxSeconds / PickupWorld::kFrame);
    for (int frame = 0; frame < frames && PickupWorld::game().mGameState == E_GameState::RunGame; ++frame) Step();
    if (w_.held()) w_.Up(PickupWorld::FieldPoint());
    const bool won = PickupWorld::game().mPlayer && PickupWorld::player().playerState == PlayerState::Over &&
                     PickupWorld::game().mGameState == E_GameState::OverGame && PickupWorld::game().lastRaceWon;
    if (spare && PickupWorld::game().mEnemyCar) {
      const float share = PickupWorld::game().LevelPercent - PickupWorld::rivalPath().position();
      *spare = share * PickupWorld::rivalPath().pathLength();
    }
    return won;
  }

  // One frame of play: a new choice every quarter second, the hand moving a quarter second
  // after each.
  void Step() {
    if (frame_++ % kDecisionFrames == 0) Decide();
    Apply();
    w_.world.Frame();
  }

  // The player's car left its path (a crash) rather than reaching the finish.
  static bool crashed() {
    return !PickupWorld::game().mPlayer || PickupWorld::playerPath().path() == nullptr;
  }

 private:
  struct Box {
    engine::Vector2 centre, axisX, axisZ;  // axes are unit vectors on the ground
    float halfX, halfZ;
  };
  struct Mover {
    Box box;                 // now
    engine::Vector2 velocity;
    double appears = 0.0;    // seconds from now (spawns to come)
  };

  static engine::Vector2 Flat(const engine::Vector3& v) { return {v.x, v.z}; }

  static bool Overlap(const Box& a, const Box& b) {
    const engine::Vector2 d = b.centre - a.centre;
    for (const engine::Vector2& axis : {a.axisX, a.axisZ, b.axisX, b.axisZ}) {
      const float ra = a.halfX * std::abs(glm::dot(a.axisX, axis)) + a.halfZ * std::abs(glm::dot(a.axisZ, axis));
      const float rb = b.halfX * std::abs(glm::dot(b.axisX, axis)) + b.halfZ * std::abs(glm::dot(b.axisZ, axis));
      if (std::abs(glm::dot(d, axis)) > ra + rb) return false;
    }
    return true;
  }

  static Box BoxOf(const engine::Transform* t, const engine::BoxCollider* c, const engine::Vector3& scale) {
    const engine::Vector3 f = t->forward();
    Box b;
    b.axisZ = glm::normalize(engine::Vector2(f.x, f.z));
    b.axisX = {b.axisZ.y, -b.axisZ.x};
    const engine::Vector3 centre = t->TransformPoint(c->center());
    b.centre = Flat(centre);
    b.halfX = c->size().x * scale.x * 0.5f + kMargin;
    b.halfZ = c->size().z * scale.z * 0.5f + kMargin;
    return b;
  }

  // Everything that moves across the road, now and what the spawners will send within the
  // horizon.
  std::vector<Mover> Hazards() const {
    std::vector<Mover> out;
    for (EnemyCar* car : engine::FindObjectsOfType<EnemyCar>()) {
      if (car->isAI || car->isOver || !car->mSplineController || !car->mSplineController->path()) continue;
      const auto* box = car->GetComponent<engine::BoxCollider>();
      if (!box || !box->enabled()) continue;
      Mover m;
      m.box = BoxOf(car->transform(), box, car->transform()->lossyScale());
      m.velocity = m.box.axisZ * car->mSplineController->speed();
      out.push_back(m);
    }
    for (EnemyTrain* train : engine::FindObjectsOfType<EnemyTrain>()) {
      const auto* box = train->GetComponent<engine::BoxCollider>();
      if (!box) continue;
      Mover m;
      m.box = BoxOf(train->transform(), box, train->transform()->lossyScale());
      const engine::Transform* spawner = train->transform()->parent();
      const engine::Vector3 along = spawner ? spawner->TransformDirection({1.f, 0.f, 0.f}) : train->transform()->forward();
      m.velocity = glm::normalize(Flat(along)) * train->runSpeed;
      out.push_back(m);
    }
    const double now = engine::Time::time();
    for (PickMeUp::EnemyCarManager* spawner : engine::FindObjectsOfType<PickMeUp::EnemyCarManager>()) {
      if (spawner->stopSpawn || !spawner->startPoint || !spawner->endPoint) continue;
      const engine::Vector3 s = spawner->startPoint->position(), e = spawner->endPoint->position();
      const engine::Vector2 dir = glm::normalize(Flat(e - s));
      for (double at = spawner->timeLastAdFinished + spawner->minTimeToAllowNewAd; at - now < kHorizon + kReaction;
           at += spawner->minTimeToAllowNewAd) {
        if (at <= now) continue;
        Mover m;
        m.box = {Flat(s) + dir * 0.f, {dir.y, -dir.x}, dir, 1.f + kMargin, 2.3f + kMargin};
        m.velocity = dir * spawner->spawnCarSpeed;
        m.appears = at - now;
        out.push_back(m);
      }
    }
    for (PickMeUp::EnemyTrainManager* spawner : engine::FindObjectsOfType<PickMeUp::EnemyTrainManager>()) {
      if (!spawner->startPoint || !spawner->endPoint) continue;
      const engine::Vector3 s = spawner->startPoint->position(), e = spawner->endPoint->position();
      const engine::Vector2 dir = glm::normalize(Flat(e - s));
      const float length = PickMeUp::CarTemplates::TrainLength(PickMeUp::PickMeUpScene::kTrainCarriages);
      for (double at = spawner->timeLastAdFinished + spawner->minTimeToAllowNewAd; at - now < kHorizon + kReaction;
           at += spawner->minTimeToAllowNewAd) {
        if (at <= now) continue;
        Mover m;
        m.box = {Flat(s) - dir * (length * 0.5f), {dir.y, -dir.x}, dir, 1.5f + kMargin, length * 0.5f + kMargin};
        m.velocity = dir * spawner->spawnCarSpeed;
        m.appears = at - now;
        out.push_back(m);
      }
    }
    return out;
  }

  // Whether the car stays clear when it holds except for `waitSteps` decision steps of letting
  // go after the action already on its way.
  bool Safe(const std::vector<Mover>& hazards, int waitSteps) const {
    const PlayerController& player = PickupWorld::player();
    const engine::PathFollower& follower = PickupWorld::playerPath();
    const engine::FollowPath* path = follower.path();
    if (!path) return false;
    const float length = path->length();
    const float finish = PickupWorld::game().LevelPercent * length;
    const auto* box = player.GetComponent<engine::BoxCollider>();
    const engine::Vector3 scale = player.transform()->lossyScale();
    const float halfX = box->size().x * scale.x * 0.5f + kMargin, halfZ = box->size().z * scale.z * 0.5f + kMargin;
    float s = follower.position() * length;
    float v = player.runSpeed;
    const float dt = PickupWorld::kFrame;
    const int steps = static_cast<int>((kHorizon + kReaction) / dt);
    for (int i = 0; i < steps; ++i) {
      const float t = static_cast<float>(i) * dt;
      bool hold;
      if (t < kReaction) {
        hold = w_.held();  // what the hand does until a new choice can reach it
      } else {
        hold = (t - kReaction) >= static_cast<float>(waitSteps) * kDecisionFrames * dt;
      }
      if (player.decelerate || !hold) {
        v = engine::Lerp(v, player.runSpeedSlow, dt * (player.decelerate ? 8.f : 5.f));
      } else {
        v = engine::Lerp(v, player.runSpeedFast, dt * 2.f);
      }
      s += std::clamp(v + player.acceleration * dt, 0.5f, player.limit) * dt;
      if (s >= finish) return true;
      if (i % 2) continue;
      const engine::Vector3 p = path->PositionAt(s);
      const engine::Vector3 f = path->TangentAt(s);
      Box me;
      me.centre = Flat(p);
      me.axisZ = glm::normalize(Flat(f));
      me.axisX = {me.axisZ.y, -me.axisZ.x};
      me.halfX = halfX;
      me.halfZ = halfZ;
      for (const Mover& m : hazards) {
        if (t < m.appears) continue;
        Box b = m.box;
        b.centre += m.velocity * static_cast<float>(t - m.appears);
        if (Overlap(me, b)) return false;
      }
    }
    return true;
  }

  void Decide() {
    bool hold = false;
    if (style_ == Style::Careless) {
      hold = true;
    } else if (style_ == Style::Careful) {
      const std::vector<Mover> hazards = Hazards();
      hold = Safe(hazards, 0);
      if (!hold) {
        // Letting go now is only worth it if some later hold gets through; else hold and hope.
        bool any = false;
        for (int k = 1; k <= kMaxWaitSteps && !any; ++k) any = Safe(hazards, k);
        hold = !any;
      }
    }
    queued_ = hold;
    pendingFrames_ = kDecisionFrames;
  }

  void Apply() {
    if (queued_) {
      if (--pendingFrames_ <= 0) {
        if (*queued_ && !w_.held()) w_.Down(PickupWorld::FieldPoint());
        if (!*queued_ && w_.held()) w_.Up(PickupWorld::FieldPoint());
        queued_.reset();
      }
    }
  }

  PickupWorld& w_;
  Style style_;
  std::optional<bool> queued_;
  int frame_ = 0;
  int pendingFrames_ = 0;  // frames until the queued choice reaches the hand
};

}  // namespace pickuptest
