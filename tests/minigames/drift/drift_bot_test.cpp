// Fairness of the drift race's roads, measured with human-like players through the real input
// path on every level slot over several seeds: the curve table (wins per player kind, race
// length, the narrowest room left to the road's edge) is printed and left for scripts/difficulty,
// and checked against the targets. The same taps win at 30 and at 60 frames a second.

#include <gtest/gtest.h>

#include <cstdio>

#include "minigames/drift/drift_bot.h"

namespace drifttest {
namespace {

using minigametest::CurveTable;

RaceOutcome PlayLevel(int level, PlayerKind kind, uint32_t seed) {
  DriftWorld w;
  // The tip has been seen: these runs measure the roads, not the first-race help.
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(level);
  if (!w.StartRace()) return {};
  DriftBot bot(w, kind, seed);
  return bot.Race();
}

int SeedsFor(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Good:
    case PlayerKind::Average:
      return 10;
    case PlayerKind::Careless:
      return 6;
    case PlayerKind::Slow:
      return 4;
    case PlayerKind::Idle:
      return 2;
  }
  return 1;
}

TEST(DriftFairness, TheCurvesOfHumanLikePlayersMeetTheTargets) {
  constexpr int kSlots = gameDirft::DriftRoads::kRoadCount;
  CurveTable curve("driftrace", "narrowest room to the road's edge, road units");
  for (int slot = 1; slot <= kSlots; ++slot) {
    for (PlayerKind kind : minigametest::kAllKinds) {
      for (int seed = 1; seed <= SeedsFor(kind); ++seed) {
        curve.Add(kind, slot, PlayLevel(slot, kind, static_cast<uint32_t>(100 * slot + seed)));
      }
    }
  }
  curve.Print();
  curve.Write();

  float averageEarly = 0.f, averageLate = 0.f;
  int carelessWins = 0, carelessRuns = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    const CurveTable::Cell good = curve.At(PlayerKind::Good, slot);
    EXPECT_GE(good.wins * 10, good.runs * 9) << "the good player wins at least 9 in 10";
    EXPECT_GE(good.minSeconds, 20.f);
    EXPECT_LE(good.maxSeconds, 90.f);
    EXPECT_EQ(curve.At(PlayerKind::Idle, slot).wins, 0) << "an idle player never wins";
    if (slot <= 3) averageEarly += curve.WinRate(PlayerKind::Average, slot) / 3.f;
    if (slot > kSlots - 3) averageLate += curve.WinRate(PlayerKind::Average, slot) / 3.f;
    if (slot > 2) {
      carelessWins += curve.At(PlayerKind::Careless, slot).wins;
      carelessRuns += curve.At(PlayerKind::Careless, slot).runs;
    }
  }
  EXPECT_GT(curve.WinRate(PlayerKind::Average, 1), 0.5f) << "the average player wins most early slots";
  EXPECT_GT(averageEarly, 0.6f);
  EXPECT_GE(averageLate, 0.25f) << "and about a third to a half of the top ones";
  EXPECT_LE(averageLate, 0.6f);
  EXPECT_GT(averageEarly, averageLate + 0.2f) << "falling as the slots climb";
  EXPECT_LT(carelessWins * 2, carelessRuns) << "a careless player loses most slots after the second";
}

// A player's taps at their times from "GO!" (real seconds), played back at another frame rate.
RaceOutcome Replay(int level, const std::vector<double>& tapTimes, float frame) {
  testsupport::PlayerHand::frameSeconds = frame;
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(level);
  RaceOutcome out;
  if (w.StartRace()) {
    double now = 0.0;
    size_t next = 0;
    for (int f = 0; f < static_cast<int>(120.f / frame); ++f) {
      CarController* car = DriftWorld::Player();
      if (!car || w.panel().endPending()) break;
      if (next < tapTimes.size() && now + 1e-6 >= tapTimes[next]) {
        w.TapRoad();
        now += 2.0 * frame;
        ++next;
        continue;
      }
      w.world.Frame(frame);
      now += frame;
    }
    CarController* car = DriftWorld::Player();
    out.won = car && car->FinalRank() > 0;
    out.fell = car && car->transform()->position().y < CarController::kFallHeight;
  }
  testsupport::PlayerHand::frameSeconds = engine::TestWorld::kFrame;
  return out;
}

// Taps at the moments a good player means them, a reaction time after the car ran onto each
// corner's arrows, found by driving the race with them at 60 frames a second.
std::vector<double> GoodTaps(int level) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(level);
  std::vector<double> taps;
  if (!w.StartRace()) return taps;
  const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
  double now = 0.0;
  size_t next = 0, tapped = 0;
  for (int f = 0; f < static_cast<int>(120.f / DriftWorld::kFrame); ++f) {
    CarController* car = DriftWorld::Player();
    if (!car || w.panel().endPending()) break;
    if (next < corners.size()) {
      const engine::Transform* t = corners[next]->transform();
      const Vector3 d = car->transform()->position() - t->position();
      if (glm::dot(Vector3(d.x, 0.f, d.z), t->forward()) > 0.f) {
        taps.push_back(now + 0.3);
        ++next;
      }
    }
    if (!taps.empty() && taps.size() > tapped && now + 1e-6 >= taps[tapped]) {
      w.TapRoad();
      now += 2.0 * DriftWorld::kFrame;
      ++tapped;
      continue;
    }
    w.world.Frame();
    now += DriftWorld::kFrame;
  }
  return taps;
}

TEST(DriftFairness, TheSameTapsWinAtThirtyAndAtSixtyFramesASecond) {
  for (int level : {1, 6, 11}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const std::vector<double> taps = GoodTaps(level);
    ASSERT_FALSE(taps.empty());
    EXPECT_TRUE(Replay(level, taps, 1.f / 60.f).won);
    EXPECT_TRUE(Replay(level, taps, 1.f / 30.f).won);
    // And taps later than a good player's end the same way at both rates.
    std::vector<double> late = taps;
    for (double& t : late) t += 0.35;
    EXPECT_EQ(Replay(level, late, 1.f / 60.f).won, Replay(level, late, 1.f / 30.f).won);
  }
}

}  // namespace
}  // namespace drifttest
