// How hard the 3D match is, measured with the human-like players: every level over several
// seeds, through the player's input, the curve table printed and left for scripts/difficulty.
// Targets: a good player clears every table in time at least 9 in 10, an average one most early
// ones, a careless one (dragging what it has not looked at) loses most of the top tables, an
// idle one never wins. The levels' countdowns (120 to 390 s) are the game's table and leave a
// careless hand the third table too; docs/difficulty.md says so.

#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "minigames/match3d/match_bot.h"
#include "support/altered_assets.h"

namespace match3dtest {
namespace {

using minigametest::CurveTable;

using minigametest::KindRuns;

BotOutcome PlayOnce(int level, PlayerKind kind, uint32_t seed) {
  Match3DWorld w;
  engine::Random::InitState(7000u * seed + static_cast<uint32_t>(level));
  w.LoadStandalone(level);
  w.Settle();
  w.PressStart();
  if (!w.RunUntil([] { return Match3DWorld::game().m_gameState == GameState::RunGame; }, 6.f))
    return {};
  MatchBot bot(w, kind, seed);
  return bot.Play();
}

CurveTable Measure(const std::vector<int>& levels, const std::vector<KindRuns>& runs) {
  return minigametest::MeasureCurve("match3d", "seconds left on the clock", levels, runs, PlayOnce);
}

std::vector<std::string> Misses(const CurveTable& t) {
  std::vector<std::string> out;
  for (int slot : t.Slots()) {
    const std::string at = "slot " + std::to_string(slot) + " ";
    if (t.WinRate(PlayerKind::Good, slot) < 0.9f) out.push_back(at + "good: loses");
    if (t.At(PlayerKind::Idle, slot).wins > 0) out.push_back(at + "idle: won");
    if (slot == t.Slots().back() && t.WinRate(PlayerKind::Careless, slot) > 0.5f)
      out.push_back(at + "careless: wins most");
    if (slot <= 2 && t.WinRate(PlayerKind::Average, slot) < 0.7f) out.push_back(at + "average: loses early");
  }
  return out;
}

TEST(MatchFairness, HumanLikePlayersMeetTheCurveAtEveryLevel) {
  const CurveTable table = Measure({1, 2, 3, 4}, {{PlayerKind::Good, 10},
                                                  {PlayerKind::Average, 10},
                                                  {PlayerKind::Slow, 3},
                                                  {PlayerKind::Careless, 5},
                                                  {PlayerKind::Idle, 1}});
  table.Print();
  table.Write();
  for (const std::string& m : Misses(table)) ADD_FAILURE() << m;
}

// The check itself: a table with a countdown too short for anyone is caught, and so is one
// long enough for a careless hand.
TEST(MatchFairness, TheTargetsCatchACountdownMadeImpossibleOrTrivial) {
  struct Case {
    const char* name;
    const char* levels;
    const char* expected;
  };
  const Case cases[] = {
      {"impossible", R"({"levels": [{"kinds": 5, "seconds": 4}, {"kinds": 20, "seconds": 8}]})",
       "good: loses"},
      {"trivial", R"({"levels": [{"kinds": 3, "seconds": 900}, {"kinds": 3, "seconds": 900}]})",
       "careless: wins most"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> misses = testsupport::WithAlteredFile(
        "rovanta-match-" + std::string(c.name), "levels/match3d.json", std::string(c.levels), [] {
          return Misses(Measure({4}, {{PlayerKind::Good, 2}, {PlayerKind::Careless, 2}}));
        });
    const bool caught = std::any_of(misses.begin(), misses.end(), [&](const std::string& m) {
      return m.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(caught) << "expected a miss \"" << c.expected << "\"";
  }
}

}  // namespace
}  // namespace match3dtest
