// A careful player wins every level slot from the hub by holding and letting go of the screen,
// waiting for traffic and trains to pass; one who only holds crashes on most after the first
// two, and one who never touches the screen after the start never wins. The careful player's
// spare time per slot (how long the rival still needed to the finish) is the difficulty curve;
// the table of all three players per slot goes to the output.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>

#include "minigames/pickup/pickup_bot.h"

namespace pickuptest {
namespace {

struct SlotRow {
  std::optional<float> spare;  // seconds, careful player from the hub
  int crossings = 0;
  int knockOuts = 0;  // how often traffic or a train knocked the rival back in that race
  std::optional<bool> careless, idle;
};
std::array<SlotRow, 10> table;

// Plays the started race with `bot`, counting the rival's knock-outs.
bool RaceCounting(PickupBot& bot, float* spare, int* knockOuts) {
  bool was = false;
  const int frames = static_cast<int>(150.f / PickupWorld::kFrame);
  for (int frame = 0; frame < frames && PickupWorld::game().mGameState == E_GameState::RunGame; ++frame) {
    bot.Step();
    const bool out = PickupWorld::game().mEnemyCar && PickupWorld::rival().knockedOut();
    if (out && !was) ++*knockOuts;
    was = out;
  }
  return bot.Race(0.f, spare);
}

const char* Result(const std::optional<bool>& won) { return !won ? "  -  " : *won ? " won " : "lost "; }

TEST(PickupFairness, ACarefulPlayerWinsEverySlotFromTheHub) {
  for (int slot = 1; slot <= 10; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    PickupWorld w;
    ASSERT_TRUE(w.LoadFromHub(PickupWorld::PositionOfLevel(slot)));
    ASSERT_EQ(GameManager::PlayerLevel(), slot);
    ASSERT_TRUE(w.StartRace());
    const double start = engine::Time::time();
    PickupBot bot(w);
    float spare = 0.f;
    SlotRow& row = table[static_cast<size_t>(slot - 1)];
    row.knockOuts = 0;
    const bool won = RaceCounting(bot, &spare, &row.knockOuts);
    row.crossings = static_cast<int>(engine::FindObjectsOfType<PickMeUp::EnemyCarManager>().size() +
                                     engine::FindObjectsOfType<PickMeUp::EnemyTrainManager>().size());
    row.spare = spare / 21.f;
    std::printf("[pickup bot] slot %2d: %s in %5.1f s past %d crossings, rival %6.1f units (%4.1f s) from the finish, "
                "knocked back %d times\n",
                slot, won ? "won " : "LOST", engine::Time::time() - start, row.crossings, spare, *row.spare, row.knockOuts);
    EXPECT_TRUE(won);
    w.world.RunFor(0.5f);
    EXPECT_EQ(PickupWorld::PopupCount(), 1);
    EXPECT_NE(PickupWorld::Popup("WinPage"), nullptr);
  }
}

TEST(PickupFairness, HoldingWithoutLookingCrashesAndStandingStillNeverWins) {
  int carelessLaterWins = 0;
  for (int slot = 1; slot <= 10; ++slot) {
    SlotRow& row = table[static_cast<size_t>(slot - 1)];
    for (PickupBot::Style style : {PickupBot::Style::Careless, PickupBot::Style::Idle}) {
      PickupWorld w;
      w.LoadStandalone(slot);
      ASSERT_TRUE(w.StartRace());
      PickupBot bot(w, style);
      const bool won = bot.Race(150.f);
      if (style == PickupBot::Style::Idle) {
        row.idle = won;
        EXPECT_FALSE(won) << "slot " << slot;
      } else {
        row.careless = won;
        if (slot > 2 && won) ++carelessLaterWins;
      }
    }
  }
  std::printf("[pickup bot] slot | careful: spare  crossings  rival knocked back | holding only | idle\n");
  for (int slot = 1; slot <= 10; ++slot) {
    const SlotRow& row = table[static_cast<size_t>(slot - 1)];
    if (row.spare) {
      std::printf("[pickup bot]  %2d  |        %5.1f s     %2d        %d            |    %s     | %s\n", slot, *row.spare,
                  row.crossings, row.knockOuts, Result(row.careless), Result(row.idle));
    } else {
      std::printf("[pickup bot]  %2d  |          -                                    |    %s     | %s\n", slot,
                  Result(row.careless), Result(row.idle));
    }
  }
  // The first slot is won by almost everyone; after the first two, holding without looking
  // loses most.
  EXPECT_TRUE(*table[0].careless);
  EXPECT_LE(carelessLaterWins, 2) << "of slots 3 to 10";
}

}  // namespace
}  // namespace pickuptest
