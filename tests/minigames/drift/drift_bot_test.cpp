// Fairness of the drift race's roads, measured through the player's input on every level: a good
// player with a human reaction time finishes first everywhere, and the log shows how much spare
// time each level leaves (the difficulty curve); an idle player never wins; a careless one loses
// most levels after the first two.

#include <gtest/gtest.h>

#include <cstdio>

#include "minigames/drift/drift_bot.h"

namespace drifttest {
namespace {

RaceOutcome PlayLevel(int level, DriftBot::Style style, uint32_t seed = 7) {
  DriftWorld w;
  // The tip has been seen: these runs measure the roads, not the first-race help.
  DataManager::SetGameDirftTips(1);
  w.LoadStandalone(level);
  if (!w.StartRace()) return {};
  DriftBot bot(w, style, 0.25f, seed);
  return bot.Race();
}

TEST(DriftFairness, AGoodPlayerFinishesFirstOnEveryLevel) {
  for (int level = 1; level <= gameDirft::DriftRoads::kRoadCount; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const RaceOutcome out = PlayLevel(level, DriftBot::Style::Good);
    std::printf("level %2d: %s rank %d, race %.1f s, spare %.1f s\n", level,
                out.finished ? "finished" : (out.fell ? "FELL" : "stuck"), out.rank, out.raceSeconds,
                out.margin);
    EXPECT_TRUE(out.finished);
    EXPECT_EQ(out.rank, 1);
    EXPECT_GT(out.margin, 0.f);
  }
}

TEST(DriftFairness, AnIdlePlayerNeverWins) {
  for (int level = 1; level <= gameDirft::DriftRoads::kRoadCount; ++level) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    const RaceOutcome out = PlayLevel(level, DriftBot::Style::Idle);
    EXPECT_FALSE(out.finished);
    EXPECT_TRUE(out.fell) << "with no tap the car leaves the road at the first corner";
  }
}

TEST(DriftFairness, ACarelessPlayerLosesMostLevelsAfterTheFirstTwo) {
  int wins = 0, played = 0;
  for (int level = 3; level <= gameDirft::DriftRoads::kRoadCount; ++level) {
    for (uint32_t seed : {1u, 2u, 3u}) {
      const RaceOutcome out = PlayLevel(level, DriftBot::Style::Careless, seed);
      wins += out.finished ? 1 : 0;
      ++played;
    }
  }
  std::printf("careless player: %d of %d races won on levels 3 to 11\n", wins, played);
  EXPECT_LT(wins * 4, played) << "fewer than a quarter";
}

}  // namespace
}  // namespace drifttest
