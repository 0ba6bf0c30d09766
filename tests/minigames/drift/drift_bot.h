#pragma once
// Players of the drift race that tap the road the way people do, through DriftWorld's finger:
// the good player taps a human reaction time after the corner's yellow arrows pass under the car
// (and dismisses the tip the same way); the careless one taps at random moments without looking;
// the idle one never taps after the start.

#include <algorithm>
#include <cstdio>
#include <random>

#include "minigames/drift/drift_world.h"

namespace drifttest {

struct RaceOutcome {
  bool finished = false;  // the player's car crossed the finish line
  bool fell = false;      // it fell off the road
  int rank = 0;
  float raceSeconds = 0.f;  // scaled seconds from "GO!" to the player's finish
  // Scaled seconds the player finished ahead of the first rival (negative: behind it); with no
  // rival finished yet, the time the leading rival would still need at its speed.
  float margin = 0.f;
};

class DriftBot {
 public:
  enum class Style { Good, Careless, Idle };

  DriftBot(DriftWorld& world, Style style, float reactionSeconds = 0.25f, uint32_t seed = 7)
      : w_(world), style_(style), reaction_(reactionSeconds), random_(seed) {}

  // Drives one race from "GO!" to its end (finish or fall), at most maxSeconds of real time.
  RaceOutcome Race(float maxSeconds = 120.f) {
    RaceOutcome out;
    const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
    size_t next = 0;
    int tapIn = -1;  // frames until the pending tap
    bool waiting = false;
    const int frames = static_cast<int>(maxSeconds / DriftWorld::kFrame);
    for (int f = 0; f < frames; ++f) {
      CarController* car = DriftWorld::Player();
      if (!car || !GameManager::m_Instance) break;
      if (w_.panel().endPending()) break;
      const Vector3 at = car->transform()->position();
      const int reactionFrames = static_cast<int>(reaction_ / DriftWorld::kFrame);
      if (style_ == Style::Good) {
        // The arrows of the next corner have passed under the car; a person taps once the
        // car has come out of the drift before, a reaction time later.
        while (next < corners.size() && Passed(corners[next], at)) {
          ++next;
          waiting = true;
        }
        const InputManager* input = InputManager::Current();
        if (waiting && !GameManager::m_Instance->isPause && input && input->m_carState == CarState::Null && car->isReset) {
          waiting = false;
          tapIn = reactionFrames;
        }
        // The tip stands at a corner's arrows: the tap that answers it is that corner's drift.
        if (GameManager::m_Instance->isPause && tapIn < 0) {
          while (next < corners.size() && engine::Distance(corners[next]->transform()->position(), at) < 8.f) ++next;
          waiting = false;
          tapIn = reactionFrames;
        }
      } else if (style_ == Style::Careless) {
        if (tapIn < 0 && std::uniform_real_distribution<float>(0.f, 1.f)(random_) < 0.02f) tapIn = 0;
        if (GameManager::m_Instance->isPause && tapIn < 0) tapIn = reactionFrames;
      } else if (GameManager::m_Instance->isPause && tapIn < 0) {
        // Even the idle player answers the tip, or the race would stand still for ever.
        tapIn = reactionFrames;
      }
      if (tapIn == 0) {
        tapFrames.push_back(frames_);
        w_.TapRoad();
        frames_ += 2;
        tapIn = -1;
        continue;
      }
      if (tapIn > 0) --tapIn;
      w_.world.Frame();
      ++frames_;
    }
    RaceManager& race = DriftWorld::race();
    CarController* car = DriftWorld::Player();
    out.fell = car && car->transform()->position().y < CarController::kFallHeight;
    out.finished = car && car->FinalRank() > 0;
    out.rank = car ? car->FinalRank() : 0;
    const auto& times = race.finishTimes();
    const auto mine = times.find(0);
    if (out.finished && mine != times.end()) {
      out.raceSeconds = mine->second;
      float firstRival = 1e9f;
      for (const auto& [position, t] : times) {
        if (position != 0) firstRival = std::min(firstRival, t);
      }
      if (firstRival < 1e8f) {
        out.margin = firstRival - mine->second;
      } else {
        // No rival is home yet: the leader's distance to the finish at its top speed.
        float best = 1e9f;
        for (const auto& [position, rival] : race.Players) {
          if (position == 0 || !rival) continue;
          const auto* c = dynamic_cast<const CarController*>(rival.get());
          const float togo = engine::Distance(rival->transform()->position(), race.EndPos);
          best = std::min(best, togo / std::max(c ? c->MaximumVelocity : 1.f, 1.f));
        }
        out.margin = best;
      }
    }
    return out;
  }

 public:
  // Frames from the start of Race() at which each tap began (a tap takes two frames).
  std::vector<int> tapFrames;

 private:
  static bool Passed(const ChangeCarDir* corner, const Vector3& at) {
    const engine::Transform* t = corner->transform();
    const Vector3 d = at - t->position();
    return glm::dot(Vector3(d.x, 0.f, d.z), t->forward()) > 0.f;
  }

  DriftWorld& w_;
  int frames_ = 0;
  Style style_;
  float reaction_;
  std::mt19937 random_;
};

}  // namespace drifttest
