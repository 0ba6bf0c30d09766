// A careful player wins every level slot from the hub by holding and letting go of the screen,
// waiting for traffic and trains to pass; one who only holds crashes on most, and one who never
// touches the screen after the start never wins. The careful player's spare distance per slot
// (how far the rival still was from the finish) is the difficulty curve.

#include <gtest/gtest.h>

#include <cstdio>

#include "minigames/pickup/pickup_bot.h"

namespace pickuptest {
namespace {

TEST(PickupBot, ACarefulPlayerWinsEverySlotFromTheHub) {
  for (int slot = 1; slot <= 10; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    PickupWorld w;
    ASSERT_TRUE(w.LoadFromHub(PickupWorld::PositionOfLevel(slot)));
    ASSERT_EQ(GameManager::PlayerLevel(), slot);
    ASSERT_TRUE(w.StartRace());
    const double start = engine::Time::time();
    PickupBot bot(w);
    float spare = 0.f;
    const bool won = bot.Race(150.f, &spare);
    const size_t crossings = engine::FindObjectsOfType<PickMeUp::EnemyCarManager>().size() +
                             engine::FindObjectsOfType<PickMeUp::EnemyTrainManager>().size();
    std::printf("[pickup bot] slot %2d: %s in %5.1f s past %zu crossings, rival %6.1f units (%4.1f s) from the finish\n",
                slot, won ? "won " : "LOST", engine::Time::time() - start, crossings, spare, spare / 21.f);
    EXPECT_TRUE(won);
    w.world.RunFor(0.5f);
    EXPECT_EQ(PickupWorld::PopupCount(), 1);
    EXPECT_NE(PickupWorld::Popup("WinPage"), nullptr);
  }
}

TEST(PickupBot, HoldingWithoutLookingCrashesAndStandingStillNeverWins) {
  int carelessWins = 0;
  for (int slot = 1; slot <= 10; ++slot) {
    for (PickupBot::Style style : {PickupBot::Style::Careless, PickupBot::Style::Idle}) {
      PickupWorld w;
      w.LoadStandalone(slot);
      ASSERT_TRUE(w.StartRace());
      PickupBot bot(w, style);
      const bool won = bot.Race(150.f);
      if (style == PickupBot::Style::Idle) {
        EXPECT_FALSE(won) << "slot " << slot;
      }
      if (style == PickupBot::Style::Careless && won) ++carelessWins;
    }
  }
  std::printf("[pickup bot] holding without looking won %d of 10 slots\n", carelessWins);
  EXPECT_LE(carelessWins, 4);
}

}  // namespace
}  // namespace pickuptest
