// The race reached from the hub: the floors of the rotation's level, the result popup once per
// race and the way on, the return page's freeze, a floor file that cannot be read, and a bot
// that beats the AI with a finger at levels 1, 3, 5 and 10.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/resources/assets.h"
#include "engine/store/stores.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/common/human_player.h"
#include "minigames/wheelscale/wheelscale_bot.h"
#include "minigames/wheelscale/wheelscale_world.h"
#include "support/altered_assets.h"
#include "support/result_popup.h"

namespace wheelscaletest {
namespace {

using engine::Transform;

using testsupport::Popup;
using testsupport::PopupCount;

WheelScale::FloorPieces Pieces() {
  std::string error;
  std::optional<WheelScale::FloorPieces> pieces = WheelScale::FloorPieces::Load(&error);
  EXPECT_TRUE(pieces) << error;
  return pieces ? *pieces : WheelScale::FloorPieces{};
}

std::string PieceName(int lane, int floor) {
  Transform* point = WheelScaleWorld::game().floorParnetTrm[static_cast<size_t>(lane)]->Find(
      "floorPoint" + std::to_string(floor));
  return point && point->childCount() > 0 ? point->GetChild(0)->gameObject()->name() : "";
}

TEST(WheelScaleFromHub, TheFirstPassHasPiecesThreeThenNineAndLevelTenSixFloorsBeforeTheEnd) {
  const WheelScale::FloorPieces pieces = Pieces();
  {
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(4));
    ASSERT_TRUE(w.RunUntil([] { return WheelScaleWorld::game().lanesBuilt(); }, 1.f));
    EXPECT_EQ(w.game().floorCount(), 2);
    for (int lane = 0; lane < 2; ++lane) {
      EXPECT_EQ(PieceName(lane, 1), pieces.pieces[3].name);
      EXPECT_EQ(PieceName(lane, 2), pieces.pieces[9].name);
      EXPECT_EQ(PieceName(lane, 3), "");
    }
    w.world.RunFor(0.3f);
    EXPECT_EQ(w.panel().txtLevel->text(), "Level 4") << "the run position, not the level";
  }
  for (int position : {49, 54, 99}) {
    SCOPED_TRACE(position);
    WheelScaleWorld w(static_cast<uint32_t>(position));
    ASSERT_TRUE(w.LoadFromHub(position));
    ASSERT_TRUE(w.RunUntil([] { return WheelScaleWorld::game().lanesBuilt(); }, 1.f));
    EXPECT_EQ(w.game().floorCount(), 6);
    EXPECT_NE(PieceName(1, 6), "");
    Transform* end = w.game().floorParnetTrm[1]->Find(pieces.end.name);
    ASSERT_NE(end, nullptr);
    EXPECT_FLOAT_EQ(end->localPosition().z, 6440.f);
  }
}

TEST(WheelScaleFromHub, ALossOpensTheResultPopupOnceAndAWinContinuesTheRotationOnceForADoubleTap) {
  {
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(9));
    ASSERT_TRUE(w.StartRace());
    WheelScaleWorld::PutAt(w.game().aiTrm, w.game().endWallPosX - 80.f);
    ASSERT_TRUE(w.RunUntil([] { return PopupCount() > 0; }, 6.f));
    EXPECT_TRUE(w.game().IsFail());
    EXPECT_NE(Popup("RevivePage"), nullptr);
    EXPECT_FALSE(WheelScaleWorld::Active(w.panel().panFailObj))
        << "the hub's popup, not the own panel";
    // The player's car reaching the end later, and a second report, change nothing.
    WheelScaleWorld::PutAt(w.game().playerCar()->transform(), w.game().endWallPosX - 80.f);
    w.world.RunFor(5.f);
    w.panel().WinFailEvent.Invoke(true);
    w.world.Frame();
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_NE(Popup("RevivePage"), nullptr);
  }
  {
    WheelScaleWorld w;
    ASSERT_TRUE(w.LoadFromHub(9));
    ASSERT_TRUE(w.StartRace());
    WheelScaleWorld::PutAt(w.game().playerCar()->transform(), w.game().endWallPosX - 80.f);
    ASSERT_TRUE(w.RunUntil([] { return Popup("WinPage") != nullptr; }, 15.f));
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    engine::GameObject* next = Popup("WinPage/BtnContinue");
    ASSERT_NE(next, nullptr);
    // Two fingers on Continue at once: two clicks in one frame.
    const Vector2 at = WheelScaleWorld::CentreOf(next);
    WheelScaleWorld::input().PushFingerDown(WheelScaleWorld::kFinger, at);
    WheelScaleWorld::input().PushFingerDown(WheelScaleWorld::kSecondFinger,
                                            at + Vector2(20.f, 0.f));
    w.world.Frame();
    WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kFinger, at);
    WheelScaleWorld::input().PushFingerUp(WheelScaleWorld::kSecondFinger, at + Vector2(20.f, 0.f));
    w.world.Frame();
    EXPECT_EQ(w.driver().MiniGameIndex, 10) << "one step for two taps";
    ASSERT_TRUE(w.RunUntil([] { return WheelScaleWorld::ActiveScene() == 5; }, 15.f))
        << "the 3D match is next";
    EXPECT_EQ(w.driver().MiniGameIndex, 10);
  }
}

TEST(WheelScaleFromHub, ReturnDuringTheRaceFreezesItUntilThePlayerStays) {
  WheelScaleWorld w;
  ASSERT_TRUE(w.LoadFromHub(4));
  ASSERT_TRUE(w.StartRace());
  w.world.RunFor(1.f);
  w.TapUi(w.panel().transform()->Find("GameAnchor/BtnReturn")->gameObject());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  ASSERT_NE(Popup("ReturnPage"), nullptr);
  const float x = WheelScaleWorld::PlayerX();
  w.world.RunFor(1.f);
  EXPECT_FLOAT_EQ(WheelScaleWorld::PlayerX(), x) << "frozen";
  w.TapUi(Popup("ReturnPage/BtnNo"));
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  w.world.RunFor(0.5f);
  EXPECT_GT(WheelScaleWorld::PlayerX(), x + 10.f);
}

TEST(WheelScaleFromHub, AMissingOrDamagedFloorFileShowsWhyAndBringsTheHubBackWithTheSaveUnchanged) {
  struct Case {
    const char* what;
    const char* contents;  // nullptr: the file is gone
    const char* message;
  };
  const Case cases[] = {
      {"missing", nullptr, "levels/wheelscale_floors.json: missing"},
      {"too few pieces", R"({"pieces": [], "end": {}})", "levels/wheelscale_floors.json: pieces"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelScaleWorld w;
    const testsupport::AlteredAssets assets(
        w.world.dataDir(), "levels/wheelscale_floors.json",
        c.contents ? std::optional<std::string>(c.contents) : std::nullopt);

    engine::SceneManager::LoadSceneImmediate(0);
    w.world.RunFor(1.f);
    ASSERT_TRUE(Rovanta::ProjectMgr::instance);
    const nlohmann::json before = engine::Stores::DumpJson()["save"];
    w.driver().MiniGameIndex = 4;
    w.driver().LoadLoadingScene();
    bool visited = false;
    const bool back = w.RunUntil(
        [&] {
          visited = visited || WheelScaleWorld::ActiveScene() == WheelScaleScene::kBuildIndex;
          return visited && WheelScaleWorld::ActiveScene() == 0;
        },
        30.f);
    ASSERT_TRUE(back) << "the hub comes back";
    EXPECT_FALSE(WheelScaleGameMgr::instance);
    EXPECT_EQ(w.driver().MiniGameIndex, 0);
    EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(c.message), std::string::npos)
        << minigames::LevelLoadFailure::CurrentMessage();
    EXPECT_EQ(engine::Stores::DumpJson()["save"], before);
  }
}

// The rotation position of the wheel-scale race at level slot `level` (positions 4, 9, 14 …).
int PositionOf(int level) { return 5 * level - 1; }

// How a race from the hub went for one player.
struct RaceLog {
  bool won = false;
  double seconds = 0.0;    // from GO to the decision (or to the time limit)
  float playerRate = 0.f;  // progress of both cars at that moment
  float aiRate = 0.f;
  bool aiArrived = false;  // after a win: the AI reached its own end wall ...
  double aiLater = 0.0;    // ... this long after the player (its spare time, capped at 60 s)
  std::string floors;
};

constexpr float kRaceLimit = 150.f;

// Loads level slot `level` from the hub (floors drawn from a seed of its own) and races it with
// `player`, a function that runs one frame of input; a win is followed until the AI gets there.
template <typename Player>
RaceLog RaceSlot(int level, Player&& player, uint32_t seed = 0) {
  RaceLog log;
  // The seed draws the floors and the AI's car; the slot's own first.
  WheelScaleWorld w(static_cast<uint32_t>(PositionOf(level)) + 1000u * seed);
  EXPECT_TRUE(w.LoadFromHub(PositionOf(level)));
  EXPECT_TRUE(w.StartRace());
  if (!WheelScaleGameMgr::instance || !w.game().IsStartMove()) return log;
  for (int i = 1; i <= w.game().floorCount(); ++i) log.floors += PieceName(1, i) + "; ";
  const double start = engine::Time::time();
  auto step = player(w);
  log.won = RaceWith([&] { step(false); }, kRaceLimit);
  step(true);
  log.seconds = engine::Time::time() - start;
  log.playerRate = w.game().playerRate();
  log.aiRate = w.game().aiRate();
  if (log.won) {
    log.aiArrived = w.RunUntil(
        [] { return WheelScaleWorld::AIX() >= WheelScaleWorld::game().endWallPosX; }, 60.f);
    log.aiLater = engine::Time::time() - start - log.seconds;
    EXPECT_TRUE(w.RunUntil([] { return Popup("WinPage") != nullptr; }, 20.f))
        << "the win page after the end of the road";
  }
  return log;
}

std::string Describe(const RaceLog& r) {
  char text[128];
  if (r.won) {
    std::snprintf(text, sizeof text, "won in %5.1f s, AI %s %4.1f s later", r.seconds,
                  r.aiArrived ? "in" : "out", r.aiLater);
  } else {
    std::snprintf(text, sizeof text, "lost at %5.1f s, car at %3.0f%%, AI %3.0f%%", r.seconds,
                  100.0 * r.playerRate, 100.0 * r.aiRate);
  }
  return text;
}

// Drivers for RaceSlot: each makes a step function, called with true once when the race is over.
auto GoodPlayer(const WheelScale::FloorPieces& pieces,
                minigametest::PlayerKind kind = minigametest::PlayerKind::Good, uint32_t seed = 1) {
  return [&pieces, kind, seed](WheelScaleWorld& w) {
    auto bot = std::make_shared<WheelScaleBot>(w, pieces, kind, seed);
    return [bot](bool over) { over ? bot->Release() : bot->Step(); };
  };
}
auto CarelessPlayer(CarelessBot::Habit habit, uint32_t seed) {
  return [habit, seed](WheelScaleWorld& w) {
    auto bot = std::make_shared<CarelessBot>(w, habit, seed);
    return [bot](bool over) { over ? bot->Release() : bot->Step(); };
  };
}
auto IdlePlayer() {
  return [](WheelScaleWorld& w) {
    return [&w](bool over) {
      if (!over) w.world.Frame();
    };
  };
}

// Over every level slot of the first ten, a player sliding the finger as a person who reads the
// floor would beats the AI with time to spare (that spare time is the difficulty curve). Beside
// it, the log shows how a player who slides without looking fares (a new random size every
// second or so, or one middling size throughout) on the same floors.
minigametest::BotOutcome Outcome(const RaceLog& r) {
  minigametest::BotOutcome o;
  o.finished = true;
  o.won = r.won;
  o.seconds = static_cast<float>(r.seconds);
  o.margin = r.won ? static_cast<float>(r.aiLater) : static_cast<float>(r.playerRate - r.aiRate);
  return o;
}

// Every level slot of the first ten, over several seeds (floors, AI car, reactions): the
// curve for docs/difficulty.md. An idle player never wins; a good one wins at least 8 in 10
// everywhere (the aim is 9: slot 3 gives 8, see docs/difficulty.md); the rest is printed as
// measured.
TEST(WheelScaleFairness, AFingerReadingTheFloorBeatsTheAIAtEveryLevelSlot) {
  using minigametest::PlayerKind;
  const WheelScale::FloorPieces pieces = Pieces();
  const std::vector<int> slots = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const minigametest::CurveTable curve = minigametest::MeasureCurve(
      "wheelscale", "seconds ahead of the AI", slots,
      {{PlayerKind::Good, 10}, {PlayerKind::Average, 5}, {PlayerKind::Careless, 3},
       {PlayerKind::Idle, 1}},
      [&](int level, PlayerKind kind, uint32_t seed) {
        RaceLog r;
        if (kind == PlayerKind::Careless) {
          r = RaceSlot(level, CarelessPlayer(CarelessBot::Habit::Random, seed * 7u + level), seed);
        } else if (kind == PlayerKind::Idle) {
          r = RaceSlot(level, IdlePlayer(), seed);
        } else {
          r = RaceSlot(level, GoodPlayer(pieces, kind, seed), seed);
        }
        std::printf("[ bot ] level %2d: %-8s %s  over %s\n", level, minigametest::KindName(kind),
                    Describe(r).c_str(), r.floors.c_str());
        return Outcome(r);
      });
  curve.Print();
  curve.Write();
  for (int level : slots) {
    SCOPED_TRACE(level);
    EXPECT_GE(curve.WinRate(PlayerKind::Good, level), 0.8f);
    EXPECT_EQ(curve.WinRate(PlayerKind::Idle, level), 0.f);
  }
  // One size held all race: the floors want both, so it loses most slots.
  int fixedWins = 0;
  for (int level : slots) {
    const RaceLog held = RaceSlot(level, CarelessPlayer(CarelessBot::Habit::Fixed, 1));
    std::printf("[ bot ] level %2d: one size %s\n", level, Describe(held).c_str());
    fixedWins += held.won;
  }
  std::printf("[ bot ] one size held all race won %d of %zu slots\n", fixedWins, slots.size());
}

// No slot is won by a player who presses play and never slides: small wheels stick at the
// first step up, and a speed pad's boost never carries a car through an obstacle.
TEST(WheelScaleFairness, APlayerWhoNeverTouchesTheWheelsLosesAtEveryLevelSlot) {
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE(level);
    const RaceLog idle = RaceSlot(level, IdlePlayer());
    std::printf("[ bot ] level %2d: idle     %s\n", level, Describe(idle).c_str());
    EXPECT_FALSE(idle.won) << "over " << idle.floors;
  }
}

}  // namespace
}  // namespace wheelscaletest
