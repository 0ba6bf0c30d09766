// How hard the ball race is, measured with the human-like players: every level slot over
// several seeds, through the player's input. The curve table is printed and left for
// scripts/difficulty; the targets are the game's: a good player wins at least 9 in 10 at every
// slot, an average one most early slots and a third to a half of the top ones, a careless one
// loses most slots after the second, an idle one never wins, and a race lasts 20-90 s.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/random.h"
#include "minigames/ballrace/ballrace_bot.h"
#include "support/altered_assets.h"

namespace ballracetest {
namespace {

using minigametest::CurveTable;
using minigametest::KindName;

// Level slots: the first levels one by one as the road lengthens, then the top, where the road
// stays 60 chunks and only its chunks grow harder.
const std::vector<int> kSlots = {1, 2, 3, 5, 8, 12, 16, 21, 28, 36};

using minigametest::KindRuns;

BotOutcome RaceOnce(int level, PlayerKind kind, uint32_t seed) {
  BallRaceWorld w;
  // A player who won once: no drag hint over the road.
  engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
  engine::Random::InitState(1000u * seed + static_cast<uint32_t>(level));
  w.LoadStandalone(level);
  BallRaceBot bot(w, kind, seed);
  return bot.Race();
}

CurveTable Measure(const std::vector<int>& slots, const std::vector<KindRuns>& runs) {
  return minigametest::MeasureCurve("ballrace", "tightest dodge, s to spare", slots, runs, RaceOnce);
}

// The targets the curve misses, in words; empty when it meets them all.
std::vector<std::string> Misses(const CurveTable& t) {
  std::vector<std::string> out;
  const auto miss = [&](int slot, const char* kind, const std::string& what) {
    out.push_back("slot " + std::to_string(slot) + " " + kind + ": " + what);
  };
  const std::vector<int> slots = t.Slots();
  // A good player wins 9 in 10: over ten seeds a slot may show 8 by chance, never less, and
  // all slots together must show 9 in 10.
  int goodWins = 0, goodRuns = 0;
  for (int slot : slots) {
    const float good = t.WinRate(PlayerKind::Good, slot);
    goodWins += t.At(PlayerKind::Good, slot).wins;
    goodRuns += t.At(PlayerKind::Good, slot).runs;
    if (good < 0.8f) miss(slot, "good", "wins " + std::to_string(good) + " < 0.8");
    if (t.At(PlayerKind::Idle, slot).wins > 0) miss(slot, "idle", "won");
    if (slot > 2 && t.WinRate(PlayerKind::Careless, slot) > 0.5f) miss(slot, "careless", "wins most");
    const auto g = t.At(PlayerKind::Good, slot);
    if (g.meanSeconds < 20.f || g.meanSeconds > 90.f)
      miss(slot, "good", "races " + std::to_string(g.meanSeconds) + " s");
  }
  if (goodRuns && goodWins < 0.9f * static_cast<float>(goodRuns))
    miss(0, "good", "wins " + std::to_string(goodWins) + " of " + std::to_string(goodRuns));
  if (slots.size() >= 6) {
    const auto mean = [&](std::size_t from, std::size_t n) {
      float sum = 0.f;
      for (std::size_t i = from; i < from + n; ++i) sum += t.WinRate(PlayerKind::Average, slots[i]);
      return sum / static_cast<float>(n);
    };
    const float early = mean(0, 3), top = mean(slots.size() - 3, 3);
    if (t.WinRate(PlayerKind::Average, slots.front()) < 0.7f) miss(slots.front(), "average", "loses the first slot");
    if (early < 0.6f) miss(slots.front(), "average", "wins " + std::to_string(early) + " early");
    if (top < 0.25f || top > 0.6f) miss(slots.back(), "average", "wins " + std::to_string(top) + " at the top");
    // Falling steadily: no slot much easier than the one before it.
    for (std::size_t i = 1; i < slots.size(); ++i) {
      if (t.WinRate(PlayerKind::Average, slots[i]) > t.WinRate(PlayerKind::Average, slots[i - 1]) + 0.35f)
        miss(slots[i], "average", "wins far more than the slot before");
    }
  }
  return out;
}

TEST(BallRaceFairness, HumanLikePlayersMeetTheCurveAtEveryLevelSlot) {
  const CurveTable table = Measure(kSlots, {{PlayerKind::Good, 10},
                                            {PlayerKind::Average, 10},
                                            {PlayerKind::Slow, 4},
                                            {PlayerKind::Careless, 6},
                                            {PlayerKind::Idle, 3}});
  table.Print();
  table.Write();
  const std::vector<std::string> misses = Misses(table);
  for (const std::string& m : misses) ADD_FAILURE() << m;
}

// The frame rate changes nothing: the thumb of a race won at 60 frames a second, moved the same
// way at the same moments, wins it at 30 too (a slower phone must not make a road harder).
TEST(BallRaceFairness, TheSameThumbWinsAt30And60FramesASecond) {
  struct Sample {
    double t;
    Vector2 thumb;
  };
  for (int level : {1, 5, 12, 21, 36}) {
    SCOPED_TRACE(level);
    std::vector<Sample> inputs;
    {
      BallRaceWorld w;
      engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
      engine::Random::InitState(1000u + static_cast<uint32_t>(level));
      w.LoadStandalone(level);
      BallRaceBot bot(w, PlayerKind::Good, 1);
      ASSERT_TRUE(bot.Begin());
      inputs.push_back({0.0, bot.thumb()});
      while (bot.Step()) inputs.push_back({engine::Time::time() - bot.startTime(), bot.thumb()});
      ASSERT_TRUE(BallRaceWorld::WonPastTheFinish()) << "the 60 fps race is won";
    }
    for (float frame : {1.f / 60.f, 1.f / 30.f}) {
      SCOPED_TRACE(frame);
      testsupport::PlayerHand::frameSeconds = frame;
      BallRaceWorld w;
      engine::PlayerPrefs::SetInt(UIGameBallRace::kTipsKey, 1);
      engine::Random::InitState(1000u + static_cast<uint32_t>(level));
      w.LoadStandalone(level);
      ASSERT_TRUE(w.StartRace());
      const double start = engine::Time::time();
      w.Press(inputs.front().thumb);
      std::size_t at = 0;
      while (BallRaceWorld::State() == GameState::RunGame && engine::Time::time() - start < 120.0) {
        // The thumb where it was at this moment of the recorded race.
        const double t = engine::Time::time() - start;
        while (at + 1 < inputs.size() && inputs[at + 1].t <= t) ++at;
        w.MoveTo(inputs[at].thumb);
      }
      testsupport::PlayerHand::frameSeconds = engine::TestWorld::kFrame;
      EXPECT_TRUE(BallRaceWorld::WonPastTheFinish()) << "crashed " << BallRaceWorld::CarAt().z << " units in";
    }
  }
}

// The check itself: a road without obstacles is won by anyone, and a road of walls by no one,
// and the targets say so.
TEST(BallRaceFairness, TheTargetsCatchARoadMadeTrivialOrImpossible) {
  nlohmann::json road =
      nlohmann::json::parse(testsupport::AlteredAssets::Shipped("levels/ballrace_road.json"));
  nlohmann::json open = road;
  for (auto& chunk : open["chunks"]) {
    nlohmann::json keep = nlohmann::json::array();
    for (auto& item : chunk["items"])
      if (item["kind"] != "block" && item["kind"] != "slider") keep.push_back(item);
    chunk["items"] = keep;
  }
  nlohmann::json walls = road;
  for (auto& chunk : walls["chunks"]) {
    if (!chunk.contains("tier")) continue;
    chunk["items"] = nlohmann::json::array(
        {{{"kind", "block"}, {"style", "barrier"}, {"x", 0}, {"z", 30}, {"width", 11}}});
  }
  struct Case {
    const char* name;
    const nlohmann::json* file;
    const char* expected;
  };
  for (const Case& c : {Case{"no obstacles", &open, "idle: won"},
                        Case{"walls across", &walls, "good: wins"}}) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> misses = testsupport::WithAlteredFile(
        "rovanta-fair-" + std::string(c.name), "levels/ballrace_road.json", c.file->dump(), [] {
          return Misses(Measure({3, 21}, {{PlayerKind::Good, 2}, {PlayerKind::Idle, 2}}));
        });
    const bool caught = std::any_of(misses.begin(), misses.end(), [&](const std::string& m) {
      return m.find(c.expected) != std::string::npos;
    });
    EXPECT_TRUE(caught) << "expected a miss \"" << c.expected << "\"";
  }
}

}  // namespace
}  // namespace ballracetest
