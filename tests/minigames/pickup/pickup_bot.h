#pragma once
// A player for the pick-up run who looks at the road and only holds or lets go of the screen,
// through the same pointer input a person uses, built on the human-like player model: it sees
// only the cars, trains and blinking crossing lamps the camera shows outside the HUD, as they
// were a reaction delay ago (it guesses where they have gone since from how they moved, but knows
// nothing of what has come into view in the meantime, nor when a spawner will send the next
// one). Every tenth of a second it picks the earliest plan of "let go for a while, then hold"
// that keeps its car clear of what it saw, and lets go when none does; its hand follows within a
// frame or two. A careless player holds all the way without looking; an idle one never
// touches the screen.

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
#include "minigames/pickup/crossing_signal.h"
#include "minigames/pickup/enemy_car_manager.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/enemy_train_manager.h"
#include "minigames/common/human_player.h"
#include "minigames/pickup/pickup_world.h"

namespace pickuptest {

class PickupBot {
 public:
  static constexpr int kDecisionFrames = 6;
  static constexpr float kHorizon = 8.f;
  static constexpr float kMargin = 0.4f;  // extra clearance around every box, world units
  static constexpr int kMaxWaitSteps = 60;
  // How far from a crossing a car or train still out of sight is taken to be.
  static constexpr float kOutOfSight = 16.f;

  enum class Style { Careful, Careless, Idle };

  explicit PickupBot(PickupWorld& w, Style style = Style::Careful)
      : PickupBot(w, style == Style::Careful    ? minigametest::PlayerKind::Good
                     : style == Style::Careless ? minigametest::PlayerKind::Careless
                                                : minigametest::PlayerKind::Idle,
                  7) {}
  PickupBot(PickupWorld& w, minigametest::PlayerKind kind, uint32_t seed) : w_(w), player_(kind, seed) {
    style_ = player_.Looks() ? Style::Careful : player_.Acts() ? Style::Careless : Style::Idle;
  }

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
    now_ += PickupWorld::kFrame;
    if (style_ == Style::Careful) sight_.See(now_, Hazards());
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
    const engine::Camera* camera = engine::Camera::main();
    const std::vector<minigametest::ScreenRect> hud = minigametest::HudRects({PickupWorld::panel().m_goGameAnchor});
    // Seen when some part of it shows on the screen outside the HUD.
    const auto seen = [&](const Box& b) {
      if (!camera) return false;
      for (float u : {-1.f, 0.f, 1.f}) {
        const engine::Vector2 c = b.centre + b.axisZ * (u * b.halfZ);
        if (minigametest::OnScreen(*camera, engine::Vector3(c.x, 0.5f, c.y), hud)) return true;
      }
      return false;
    };
    for (EnemyCar* car : engine::FindObjectsOfType<EnemyCar>()) {
      if (car->isAI || car->isOver || !car->mSplineController || !car->mSplineController->path()) continue;
      const auto* box = car->GetComponent<engine::BoxCollider>();
      if (!box || !box->enabled()) continue;
      Mover m;
      m.box = BoxOf(car->transform(), box, car->transform()->lossyScale());
      m.velocity = m.box.axisZ * car->mSplineController->speed();
      if (seen(m.box)) out.push_back(m);
    }
    for (EnemyTrain* train : engine::FindObjectsOfType<EnemyTrain>()) {
      const auto* box = train->GetComponent<engine::BoxCollider>();
      if (!box) continue;
      Mover m;
      m.box = BoxOf(train->transform(), box, train->transform()->lossyScale());
      const engine::Transform* spawner = train->transform()->parent();
      const engine::Vector3 along = spawner ? spawner->TransformDirection({1.f, 0.f, 0.f}) : train->transform()->forward();
      m.velocity = glm::normalize(Flat(along)) * train->runSpeed;
      if (seen(m.box)) out.push_back(m);
    }
    // A crossing's lamps blinking on screen, with nothing in sight at it yet, tell of a car or a
    // train coming from out of sight on the side it crosses from: the player expects it at the
    // edge of the view, at a usual speed.
    const size_t visible = out.size();
    for (PickMeUp::CrossingSignal* signal : engine::FindObjectsOfType<PickMeUp::CrossingSignal>()) {
      if (!signal->warning() || !signal->lamps[0] || !signal->lamps[1] || !camera) continue;
      bool inSight = false;
      for (size_t k = 0; k < visible; ++k) inSight = inSight || glm::length(out[k].box.centre - Flat(signal->crossing)) < 30.f;
      if (inSight) continue;
      const engine::Vector3 a = signal->lamps[0]->transform()->position(), b = signal->lamps[1]->transform()->position();
      if (!minigametest::OnScreen(*camera, a, hud) && !minigametest::OnScreen(*camera, b, hud)) continue;
      const engine::Vector2 dir = glm::normalize(Flat(signal->travel));
      const bool train = signal->bell;
      const float half = train ? PickMeUp::CarTemplates::TrainLength(PickMeUp::PickMeUpScene::kTrainCarriages) * 0.5f : 2.3f;
      Mover m;
      m.box = {Flat(signal->crossing) - dir * (kOutOfSight + half), {dir.y, -dir.x}, dir, 1.5f + kMargin, half + kMargin};
      m.velocity = dir * (train ? 21.f : 14.f);
      out.push_back(m);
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
    const int steps = static_cast<int>((kHorizon + kHandLag) / dt);
    for (int i = 0; i < steps; ++i) {
      const float t = static_cast<float>(i) * dt;
      bool hold;
      if (t < kHandLag) {
        hold = w_.held();  // what the hand does until a new choice can reach it
      } else {
        hold = (t - kHandLag) >= static_cast<float>(waitSteps) * kDecisionFrames * dt;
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
      // Holds all the way, without looking.
      hold = true;
    } else if (style_ == Style::Careful) {
      // What it saw a reaction ago, moved on by the time since as it saw them moving.
      const float delay = player_.reaction();
      const std::vector<Mover>* picture = sight_.Seen(now_, delay);
      std::vector<Mover> hazards = picture ? *picture : std::vector<Mover>{};
      for (Mover& m : hazards) m.box.centre += m.velocity * delay;
      player_.NextReaction();
      hold = Safe(hazards, 0);
      if (!hold) {
        // Nothing gets through as it stands: a person lets go and waits for a gap.
      }
    }
    queued_ = hold;
    pendingFrames_ = player_.TapLateFrames();
  }

  void Apply() {
    if (queued_) {
      if (pendingFrames_-- <= 0) {
        if (*queued_ && !w_.held()) w_.Down(PickupWorld::FieldPoint());
        if (!*queued_ && w_.held()) w_.Up(PickupWorld::FieldPoint());
        queued_.reset();
      }
    }
  }

  // Frames from a choice to the hand moving, as the planner counts them.
  static constexpr float kHandLag = 2.f * PickupWorld::kFrame;

  PickupWorld& w_;
  minigametest::HumanPlayer player_;
  Style style_ = Style::Careful;
  minigametest::DelayedSight<std::vector<Mover>> sight_;
  double now_ = 0.0;
  std::optional<bool> queued_;
  int frame_ = 0;
  int pendingFrames_ = 0;  // frames until the queued choice reaches the hand
};

}  // namespace pickuptest
