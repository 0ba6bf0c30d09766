// The four rivals and what the screen makes of them: the rubber band that keeps them near the
// player, a crash and the put-back, the rank with its crown, the progress bar, and the world's
// bend while the race runs.

#include <gtest/gtest.h>

#include "engine/math/random.h"

#include "engine/render/world_bend.h"
#include "minigames/ballrace/ballrace_bot.h"
#include "minigames/ballrace/ballrace_world.h"

namespace ballracetest {
namespace {

struct RivalsRace {
  RivalsRace() {
    w.LoadStandalone(21);
    BallRaceWorld::ClearRoad();
    EXPECT_TRUE(w.StartRace());
  }
  AIController& rival(std::size_t k) { return *w.game().m_AIAll[k]; }
  void Place(AIController& ai, float ahead) {
    ai.transform()->SetPosition(
        Vector3(ai.transform()->position().x, 0.f, BallRaceWorld::CarAt().z + ahead));
  }
  BallRaceWorld w;
};

TEST(BallRaceRivals, FarAheadTheyRunSlowerAndVeryFarAheadTheyAreForcedBack) {
  RivalsRace race;
  AIController& ai = race.rival(0);
  ai.speed = std::abs(ai.speed);
  ai.WaitTime = 0.f;
  race.Place(ai, 250.f);
  race.w.world.Frame();
  EXPECT_LT(ai.speed, 0.f) << "forced into its slow phase in one frame";
  EXPECT_NEAR(ai.WaitTime, BallRaceWorld::kFrame, 1e-4f) << "its flip timer restarted";

  // 120 ahead, whatever its phase: race speed minus its offset.
  for (float sign : {1.f, -1.f}) {
    ai.speed = sign * std::abs(ai.speed);
    ai.WaitTime = 0.f;
    race.Place(ai, 120.f);
    const float z0 = ai.transform()->position().z;
    race.w.world.Frame();
    const float moved = ai.transform()->position().z - z0;
    EXPECT_NEAR(moved, (race.w.game().speed - std::abs(ai.speed)) * BallRaceWorld::kFrame, 0.02f);
  }
}

TEST(BallRaceRivals, OneFarBehindIsPutBackJustBehindThePlayerInTheSameFrame) {
  RivalsRace race;
  race.w.world.RunFor(2.f);
  AIController& ai = race.rival(1);
  race.Place(ai, -151.f);
  race.w.world.Frame();
  const float behind = BallRaceWorld::CarAt().z - ai.transform()->position().z;
  EXPECT_GE(behind, 14.f);
  EXPECT_LE(behind, 21.f);
  EXPECT_LE(std::abs(ai.transform()->position().x), 5.f);
}

TEST(BallRaceRivals, TheRubberBandKeepsRivalsNearThePlayerAllRaceLong) {
  RivalsRace race;
  float mostAhead = -1000.f, mostBehind = 1000.f;
  int overtakes = 0;
  int lastRank = race.w.game().GetPlayerRank();
  while (race.w.game().m_gameState == GameState::RunGame) {
    race.w.world.Frame();
    for (const auto& ai : race.w.game().m_AIAll) {
      const float gap = ai->transform()->position().z - BallRaceWorld::CarAt().z;
      mostAhead = std::max(mostAhead, gap);
      mostBehind = std::min(mostBehind, gap);
    }
    const int rank = race.w.game().GetPlayerRank();
    if (rank != lastRank) ++overtakes;
    lastRank = rank;
  }
  EXPECT_LE(mostAhead, 205.f);
  EXPECT_GE(mostBehind, -152.f);
  // The rivals surge and drop back: the rank changes many times in a 72-second race.
  EXPECT_GT(overtakes, 8);
}

TEST(BallRaceRivals, ARivalThatHitsAnObstacleTumblesAndIsPutBackOnce2sLater) {
  BallRaceWorld w;
  w.LoadStandalone(21);
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w.StartRace());
  AIController& ai = *w.game().m_AIAll[0];
  engine::GameObject* block = BallRaceWorld::PlaceAhead(
      150.f, [](engine::GameObject* o) { return BallRaceWorld::IsStandingObstacle(o); });
  ASSERT_NE(block, nullptr);
  // The rival right in front of it, the player far back on the road's other side.
  const Vector3 b = block->transform()->position();
  ai.transform()->SetPosition(Vector3(b.x, 0.f, b.z - 1.5f));
  ASSERT_TRUE(w.RunUntil([&] { return ai.IsDead; }, 1.f));
  const double crash = engine::Time::time();
  ASSERT_TRUE(w.RunUntil([&] { return !ai.IsDead; }, 3.f));
  EXPECT_NEAR(engine::Time::time() - crash, 2.0, 0.05);
  const float behind = BallRaceWorld::CarAt().z - ai.transform()->position().z;
  EXPECT_GE(behind, 13.f);
  EXPECT_LE(behind, 21.f);
}

TEST(BallRaceRivals, ABoostRaisesTheOffsetTenASecondUpToItsCeilingAndTheEndStopsThem) {
  RivalsRace race;
  AIController& ai = race.rival(2);
  race.Place(ai, 30.f);
  ai.IsAddSpeed = true;
  ai.TargetSpeed = ai.maxSpeed - 5.f;
  race.w.world.RunFor(0.25f);
  EXPECT_NEAR(ai.TargetSpeed, ai.maxSpeed - 2.5f, 0.1f);
  race.w.world.RunFor(0.5f);
  EXPECT_FLOAT_EQ(ai.TargetSpeed, ai.maxSpeed);
  EXPECT_NEAR(ai.maxSpeed, 1.2f * std::abs(ai.speed), 1e-4f);

  // After the end the rivals are not moved by the race any more.
  race.w.game().GameOver(false);
  race.w.world.Frame();
  std::vector<float> z;
  for (const auto& rival : race.w.game().m_AIAll) z.push_back(rival->transform()->position().z);
  race.w.world.RunFor(1.f);
  for (std::size_t k = 0; k < z.size(); ++k) {
    EXPECT_NEAR(race.w.game().m_AIAll[k]->transform()->position().z, z[k], 0.5f) << "rival " << k;
  }
}

TEST(BallRaceRivals, TheRankCountsRivalsStrictlyAheadAndTheLeaderWearsTheCrown) {
  RivalsRace race;
  BallRaceWorld& w = race.w;
  auto& game = w.game();
  // Rivals held in place by freezing them out of the race state for one look.
  for (std::size_t k = 0; k < 4; ++k) race.Place(race.rival(k), -30.f);
  race.Place(race.rival(0), 0.f);  // level with the player: not ahead
  EXPECT_EQ(game.GetPlayerRank(), 1);
  EXPECT_TRUE(BallRaceWorld::car().m_goCrown->activeSelf());
  race.Place(race.rival(1), 5.f);
  race.Place(race.rival(2), 8.f);
  EXPECT_EQ(game.GetPlayerRank(), 3);
  EXPECT_FALSE(BallRaceWorld::car().m_goCrown->activeSelf());

  // What the panel shows after a frame.
  w.world.Frame();
  const int rank = game.GetPlayerRank();
  w.world.Frame();
  const std::string shown = w.panel().m_txtPlayerRank->text();
  EXPECT_TRUE(shown == std::to_string(rank) || shown == std::to_string(game.GetPlayerRank()))
      << shown;
  const float percent = game.GetPercent();
  EXPECT_NEAR(percent, BallRaceWorld::CarAt().z / game.LevelLength, 1e-4f);
  EXPECT_NEAR(w.panel().m_rtGamePercent->anchoredPosition().x, w.panel().imgRoadwWidth * percent,
              w.panel().imgRoadwWidth * 0.01f);
  EXPECT_GT(w.panel().imgRoadwWidth, 100.f);
}

TEST(BallRaceRivals, TheProgressMarkerRunsTheBarFromStartToFinish) {
  BallRaceWorld w;
  w.LoadStandalone(1);
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w.StartRace());
  const float width = w.panel().imgRoadwWidth;
  float last = -1.f;
  while (w.game().m_gameState == GameState::RunGame) {
    w.world.Frame();
    const float x = w.panel().m_rtGamePercent->anchoredPosition().x;
    EXPECT_GE(x, last - 1e-3f);
    last = x;
  }
  // Crossing the finish (56 units into the 20th counted chunk) is the end of the bar.
  EXPECT_NEAR(last / width, 1.f, 0.03f);
}

TEST(BallRaceRivals, TheBendHoldsForThreeSecondsThenWandersWithinItsRange) {
  RivalsRace race;
  engine::WorldBend::SetHorizontalAmount(0.97f);
  race.w.world.RunFor(2.9f);
  EXPECT_FLOAT_EQ(engine::WorldBend::horizontalAmount(), 0.97f);
  float lo = 1.f, hi = -1.f;
  for (int i = 0; i < 60 * 60; ++i) {
    race.w.world.Frame();
    const float bend = engine::WorldBend::horizontalAmount();
    ASSERT_LE(std::abs(bend), 1.f);
    lo = std::min(lo, bend);
    hi = std::max(hi, bend);
    // Written by the manager before the car moves in the frame: one frame behind at most.
    ASSERT_NEAR(engine::WorldBend::offset(), BallRaceWorld::CarAt().z, 2.f);
  }
  EXPECT_LT(lo, hi - 0.02f) << "it bends";
}

TEST(BallRaceRivals, RivalsSteerRoundObstaclesAndKeepOutOfTheCamerasLine) {
  // A race a good player drives: rivals crash now and then, and seldom sit between the camera
  // and the player's car, where they would fill the view.
  // Over several seeds: a few crashes a race on average, never a string of them.
  constexpr uint32_t kSeeds = 8;
  int allCrashes = 0;
  for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
    SCOPED_TRACE(seed);
    BallRaceWorld w;
    engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
    engine::Random::InitState(1000u * seed + 5u);
    w.LoadStandalone(5);
    BallRaceBot bot(w, minigametest::PlayerKind::Good, seed);
    ASSERT_TRUE(bot.Begin());
    int crashes = 0, inTheLine = 0, frames = 0;
    std::vector<bool> dead(w.game().m_AIAll.size(), false);
    while (bot.Step()) {
      ++frames;
      const Vector3 car = BallRaceWorld::CarAt();
      bool blocking = false;
      for (std::size_t k = 0; k < dead.size(); ++k) {
        const AIController* ai = w.game().m_AIAll[k].get();
        if (ai->IsDead && !dead[k]) ++crashes;
        dead[k] = ai->IsDead;
        const Vector3 p = ai->transform()->position();
        if (!ai->IsDead && p.z < car.z - 2.f && p.z > car.z - 13.5f && std::abs(p.x - car.x) < 3.f)
          blocking = true;
      }
      if (blocking) ++inTheLine;
    }
    EXPECT_LE(crashes, 8) << "rival crashes in a " << frames / 60 << " s race";
    allCrashes += crashes;
    EXPECT_LT(static_cast<float>(inTheLine) / static_cast<float>(frames), 0.3f);
  }
  EXPECT_LE(allCrashes, 3 * static_cast<int>(kSeeds)) << "rival crashes in " << kSeeds << " races";
}

}  // namespace
}  // namespace ballracetest
