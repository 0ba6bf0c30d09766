#pragma once
// A person playing the drift race, through DriftWorld's finger and the human-like player model:
// it watches the screen (outside the HUD) and, a reaction delay after it saw its car run onto a
// corner's yellow arrows with no drift swinging, taps the road; it answers the first-corner tip
// the same way. The careless player taps at random moments without looking; the idle one does
// nothing after the start (it answers a tip only, or the race would stand frozen for ever).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

#include "minigames/common/human_player.h"
#include "minigames/drift/drift_world.h"

namespace drifttest {

using minigametest::BotOutcome;
using minigametest::HumanPlayer;
using minigametest::PlayerKind;

struct RaceOutcome : BotOutcome {
  bool fell = false;  // the car left the road
};

class DriftBot {
 public:
  using Style = PlayerKind;
  // Taps a second a careless player makes, on average.
  static constexpr float kCarelessTapsPerSecond = 1.5f;

  DriftBot(DriftWorld& world, PlayerKind kind, uint32_t seed = 7) : w_(world), player_(kind, seed) {}

  // Drives one race from "GO!" to its end (finish or fall), at most maxSeconds of real time.
  RaceOutcome Race(float maxSeconds = 120.f) {
    RaceOutcome out;
    const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
    const float dt = testsupport::PlayerHand::frameSeconds;
    const int frames = static_cast<int>(maxSeconds / dt);
    const std::optional<gameDirft::RoadGeometry> road = Road();
    const float half = plan_ ? plan_->width * 0.5f : 5.f;
    float nearestEdge = 1e9f;
    int acted = -1;          // the last corner the player tapped for
    int tapIn = -1;          // frames until the meant tap lands
    bool answeredTip = false;
    float nextCareless = CarelessGap();
    double now = 0.0;
    int f = 0;
    for (; f < frames; ++f, now += dt) {
      CarController* car = DriftWorld::Player();
      if (!car || !GameManager::m_Instance || w_.panel().endPending()) break;
      const Vector3 at = car->transform()->position();
      // What is on the screen now.
      Picture now_seen;
      now_seen.tip = DriftWorld::Shown(w_.panel().m_TipAnchor);
      if (const engine::Camera* camera = engine::Camera::main()) {
        if (minigametest::OnScreen(*camera, at, minigametest::HudRects({w_.panel().m_goGameAnchor}))) {
          now_seen.carSeen = true;
          // Corners are met in order: the next one's arrows are under the car.
          const size_t next = static_cast<size_t>(reached_ + 1);
          if (next < corners.size() && Passed(corners[next], at) &&
              engine::Distance(corners[next]->transform()->position(), at) < 25.f) {
            ++reached_;
          }
          now_seen.onArrows = reached_;
          now_seen.swinging = !car->isReset || car->DriftHeld();
        }
      }
      if (!now_seen.carSeen && sight_.Seen(now, 0.f)) {
        // The car out of sight: the player keeps the last picture it had.
        now_seen = *sight_.Seen(now, 0.f);
        now_seen.carSeen = false;
      }
      sight_.See(now, now_seen);
      if (road) nearestEdge = std::min(nearestEdge, half - Offset(*road, at));

      if (tapIn < 0) {
        if (player_.Looks()) {
          const Picture* seen = sight_.Seen(now, player_.reaction());
          if (seen && seen->tip && !answeredTip) {
            answeredTip = true;
            acted = std::max(acted, seen->onArrows);
            tapIn = player_.TapLateFrames();
          } else if (seen && seen->onArrows > acted && !seen->swinging && !seen->tip) {
            acted = seen->onArrows;
            tapIn = player_.TapLateFrames();
          }
        } else if (player_.kind() == PlayerKind::Careless) {
          nextCareless -= dt;
          if (nextCareless <= 0.f) {
            nextCareless = CarelessGap();
            tapIn = 0;
          }
        } else if (GameManager::m_Instance->isPause && !answeredTip) {
          answeredTip = true;
          tapIn = static_cast<int>(player_.reaction() / dt);
        }
      }
      if (tapIn == 0) {
        tapIn = -1;
        ++taps;
        w_.Tap(player_.Aim(DriftWorld::RoadPoint(), 0.03f));
        player_.NextReaction();
        f += 1;  // a tap is two frames of the loop
        now += 2.0 * dt;
        continue;
      }
      if (tapIn > 0) --tapIn;
      w_.world.Frame(dt);
    }
    CarController* car = DriftWorld::Player();
    out.fell = car && car->transform()->position().y < CarController::kFallHeight;
    out.won = car && car->FinalRank() > 0;
    out.finished = out.won || out.fell;
    out.rank = car ? car->FinalRank() : 0;
    out.crashes = out.fell ? 1 : 0;
    out.seconds = static_cast<float>(now);
    // What decides a drift race is how close the car came to the water: the narrowest room left
    // between it and the road's edge (road units, negative once it went over).
    out.margin = out.fell ? -1.f : nearestEdge;
    return out;
  }

  int taps = 0;

 private:
  struct Picture {
    bool tip = false;
    bool carSeen = false;
    bool swinging = false;
    int onArrows = -1;  // the last corner whose arrows the car has run onto
  };

  float CarelessGap() {
    return std::exponential_distribution<float>(kCarelessTapsPerSecond)(player_.rng());
  }

  // The road being raced, as the file describes it.
  std::optional<gameDirft::RoadGeometry> Road() {
    std::string error;
    roads_ = gameDirft::DriftRoads::Load(&error);
    const int index = WorldManager::m_Instance ? WorldManager::m_Instance->currentRoadIndex() : -1;
    if (!roads_ || index < 0 || index >= static_cast<int>(roads_->size())) return std::nullopt;
    plan_ = &(*roads_)[static_cast<size_t>(index)];
    return gameDirft::RoadGeometry(*plan_);
  }
  // Distance of `at` from the road's centre line, on the ground.
  static float Offset(const gameDirft::RoadGeometry& road, const Vector3& at) {
    float best = 1e9f;
    const auto& line = road.centre();
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const Vector3 a(line[i].x, 0.f, line[i].z), b(line[i + 1].x, 0.f, line[i + 1].z), p(at.x, 0.f, at.z);
      const Vector3 ab = b - a;
      const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.f, 1.f);
      best = std::min(best, engine::Distance(p, a + ab * t));
    }
    return best;
  }
  static bool Passed(const ChangeCarDir* corner, const Vector3& at) {
    const engine::Transform* t = corner->transform();
    const Vector3 d = at - t->position();
    return glm::dot(Vector3(d.x, 0.f, d.z), t->forward()) > 0.f;
  }

  DriftWorld& w_;
  HumanPlayer player_;
  int reached_ = -1;
  minigametest::DelayedSight<Picture> sight_;
  std::optional<std::vector<gameDirft::RoadPlan>> roads_;
  const gameDirft::RoadPlan* plan_ = nullptr;
};

}  // namespace drifttest
