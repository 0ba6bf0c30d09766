// Fairness of the pick-up run, measured with human-like players through the real input path on
// every level slot over several seeds: the curve table (wins per player kind, race length, how
// far the rival still had to go when the good player finished) is printed and left for
// scripts/difficulty, and checked against the targets. The same targets fail on a run made
// trivially easy (no traffic, no trains) and on one made impossible (a rival no one outruns),
// and a good player wins every slot reached from the hub with its win page.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "minigames/pickup/enemy_car_manager.h"
#include "minigames/pickup/enemy_train_manager.h"
#include "minigames/pickup/pickup_bot.h"
#include "minigames/pickup/pickup_levels.h"

namespace pickuptest {
namespace {

using minigametest::BotOutcome;
using minigametest::CurveTable;
using minigametest::PlayerKind;

constexpr int kSlots = PickMeUp::PickupLevels::kSlots;
constexpr float kMaxRace = 150.f;

// A change to the run's content made at "GO!".
using Tweak = std::function<void()>;

BotOutcome PlayLevel(int slot, PlayerKind kind, uint32_t seed, const Tweak& tweak) {
  PickupWorld w;
  w.LoadStandalone(slot);
  BotOutcome out;
  if (!w.StartRace()) return out;
  if (tweak) tweak();
  const double start = engine::Time::time();
  PickupBot bot(w, kind, seed);
  float spare = 0.f;
  out.won = bot.Race(kMaxRace, &spare);
  out.finished = PickupWorld::game().mGameState == E_GameState::OverGame;
  out.seconds = static_cast<float>(engine::Time::time() - start);
  // How far the rival still had to go, in seconds of its cruise.
  const float cruise = EnemyCar::kCruiseShare *
                       PickMeUp::GameManager::kRivalLimit[static_cast<size_t>(slot - 1)];
  out.margin = spare / cruise;
  out.crashes = PickupBot::crashed() ? 1 : 0;
  return out;
}

int SeedsFor(PlayerKind kind) {
  switch (kind) {
    case PlayerKind::Good:
    case PlayerKind::Average: return 10;
    case PlayerKind::Careless: return 6;
    case PlayerKind::Slow: return 4;
    case PlayerKind::Idle: return 2;
  }
  return 1;
}

// The curve, and the shortest and longest race each slot's good player won: a crash ends a race
// early, so the length target holds for the races played to the finish.
struct Measured {
  CurveTable curve;
  std::map<int, std::pair<float, float>> goodWonSeconds;
};

Measured Measure(const std::string& name, const Tweak& tweak, int seedDivisor = 1) {
  Measured m{CurveTable(name, "rival's time still to the finish when the good player won, s"), {}};
  for (int slot = 1; slot <= kSlots; ++slot)
    for (PlayerKind kind : minigametest::kAllKinds)
      for (int seed = 1; seed <= std::max(1, SeedsFor(kind) / seedDivisor); ++seed) {
        const BotOutcome o = PlayLevel(slot, kind, static_cast<uint32_t>(100 * slot + seed), tweak);
        m.curve.Add(kind, slot, o);
        if (kind != PlayerKind::Good || !o.won) continue;
        auto [it, fresh] = m.goodWonSeconds.try_emplace(slot, o.seconds, o.seconds);
        it->second = {std::min(it->second.first, o.seconds), std::max(it->second.second, o.seconds)};
      }
  return m;
}

// Every target the curve misses, one line each; empty when all hold.
std::vector<std::string> Misses(const Measured& measured) {
  const CurveTable& curve = measured.curve;
  std::vector<std::string> out;
  const auto miss = [&](int slot, const std::string& what) {
    out.push_back((slot ? "slot " + std::to_string(slot) + ": " : std::string()) + what);
  };
  float averageEarly = 0.f, averageLate = 0.f;
  int carelessWins = 0, carelessRuns = 0;
  for (int slot = 1; slot <= kSlots; ++slot) {
    const CurveTable::Cell good = curve.At(PlayerKind::Good, slot);
    if (good.wins * 10 < good.runs * 9) miss(slot, "the good player wins fewer than 9 in 10");
    const auto won = measured.goodWonSeconds.find(slot);
    if (won != measured.goodWonSeconds.end() && (won->second.first < 20.f || won->second.second > 90.f))
      miss(slot, "a good player's won race outside 20-90 s");
    if (curve.At(PlayerKind::Idle, slot).wins > 0) miss(slot, "an idle player wins");
    if (slot <= 3) averageEarly += curve.WinRate(PlayerKind::Average, slot) / 3.f;
    if (slot > kSlots - 3) averageLate += curve.WinRate(PlayerKind::Average, slot) / 3.f;
    if (slot > 2) {
      carelessWins += curve.At(PlayerKind::Careless, slot).wins;
      carelessRuns += curve.At(PlayerKind::Careless, slot).runs;
    }
  }
  if (curve.WinRate(PlayerKind::Average, 1) <= 0.5f || averageEarly <= 0.6f)
    miss(0, "the average player does not win most early slots");
  if (averageLate < 0.25f || averageLate > 0.6f)
    miss(0, "the average player wins " + std::to_string(averageLate) + " of the top three, not a third to a half");
  if (averageEarly <= averageLate + 0.2f) miss(0, "the average player's curve does not fall");
  if (carelessWins * 2 >= carelessRuns) miss(0, "a careless player wins most slots after the second");
  return out;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(PickupFairness, TheCurvesOfHumanLikePlayersMeetTheTargets) {
  const Measured measured = Measure("pickuprun", {});
  measured.curve.Print();
  measured.curve.Write();
  const std::vector<std::string> misses = Misses(measured);
  EXPECT_TRUE(misses.empty()) << Lines(misses);
}

// The same targets catch a run with its hazards taken out (everyone who holds wins) and one
// with a rival faster than the player's top speed (no one wins).
TEST(PickupFairness, TheTargetsFailOnATriviallyEasyAndOnAnImpossibleRun) {
  const Tweak noHazards = [] {
    for (PickMeUp::EnemyCarManager* m : engine::FindObjectsOfType<PickMeUp::EnemyCarManager>()) m->StopSpawnCar(true);
    for (PickMeUp::EnemyTrainManager* m : engine::FindObjectsOfType<PickMeUp::EnemyTrainManager>())
      m->gameObject()->SetActive(false);
    for (EnemyCar* car : engine::FindObjectsOfType<EnemyCar>())
      if (!car->isAI) car->gameObject()->SetActive(false);
  };
  const std::vector<std::string> easy = Misses(Measure("pickuprun-easy", noHazards, 3));
  EXPECT_FALSE(easy.empty()) << "no traffic and no trains still meets every target";
  std::printf("[pickup fairness] without hazards:\n%s", Lines(easy).c_str());

  const Tweak unbeatable = [] {
    PickupWorld::rival().limit = 2.f * PickupWorld::player().runSpeedFast / EnemyCar::kCruiseShare;
  };
  const std::vector<std::string> impossible = Misses(Measure("pickuprun-impossible", unbeatable, 3));
  EXPECT_FALSE(impossible.empty()) << "a rival twice the player's top speed still meets every target";
  std::printf("[pickup fairness] with an unbeatable rival:\n%s", Lines(impossible).c_str());
}

TEST(PickupFairness, AGoodPlayerWinsEverySlotFromTheHubAndSeesItsWinPage) {
  for (int slot = 1; slot <= kSlots; ++slot) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    PickupWorld w;
    ASSERT_TRUE(w.LoadFromHub(PickupWorld::PositionOfLevel(slot)));
    ASSERT_EQ(GameManager::PlayerLevel(), slot);
    ASSERT_TRUE(w.StartRace());
    PickupBot bot(w, PlayerKind::Good, static_cast<uint32_t>(slot));
    EXPECT_TRUE(bot.Race(kMaxRace));
    w.world.RunFor(0.5f);
    EXPECT_EQ(PickupWorld::PopupCount(), 1);
    EXPECT_NE(PickupWorld::Popup("WinPage"), nullptr);
  }
}

}  // namespace
}  // namespace pickuptest
