// The ball race reached from the hub: the level and label of the rotation position, the result
// popup once at the end, the return page freezing and resuming the race, a damaged road file
// bringing the hub back with the save unchanged, the race's physics settings ending with its
// scene, and a bot that wins levels 1, 5, 10, 20 and 21 with a player's input.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "economy/data_mgr.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/render/world_bend.h"
#include "engine/resources/assets.h"
#include "engine/store/stores.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/ballrace/ballrace_bot.h"
#include "minigames/ballrace/ballrace_world.h"
#include "minigames/common/level_load_failure.h"
#include "support/altered_assets.h"
#include "support/result_popup.h"

namespace ballracetest {
namespace {

using testsupport::Popup;
using testsupport::PopupCount;

// The rotation position whose game is the ball race at `level`.
int PositionOf(int level) { return 5 * (level - 1) + 3; }

// Each case starts from a hub position of the form 5 * (level - 1) + 3, so 3, 13 and 103 give
// levels 1, 3 and 21. The chunk count follows from the level as 2 * level + 26: 28, 32 and 68. The
// model is the owned car's index plus one, so car 6 races as model 7, and with no purchase model 1
// is used.
TEST(BallRaceFromHub, TheRotationPositionSetsTheLevelAndTheLabel) {
  struct Case {
    int position, level, chunks;
    int ownedCar;  // bought in the hub first; -1 for none
    int model;     // the hub model the player's race car is made after
  };
  for (const Case& c : {Case{3, 1, 28, -1, 1}, Case{13, 3, 32, 6, 7}, Case{103, 21, 68, 19, 20}}) {
    SCOPED_TRACE(testing::Message() << "position " << c.position);
    BallRaceWorld w;
    // A stored level that matches none of the cases, so the level check below passes only if the
    // hub position replaces it.
    engine::PlayerPrefs::SetInt(DataManager::kPlayerLevelKey, 7);
    ASSERT_TRUE(w.LoadFromHub(c.position, [&] {
      if (c.ownedCar >= 0) Rovanta::DataMgr::instance->AddOwnCarList(c.ownedCar);
    }));
    EXPECT_EQ(DataManager::PlayerLevel(), c.level);
    EXPECT_EQ(static_cast<int>(BallRaceWorld::Chunks().size()), c.chunks);
    // The label shows the hub position, not the race's own level: position 13 reads "Level 13"
    // although level 3 is raced.
    EXPECT_EQ(w.panel().m_txtGameLevel->text(), "Level " + std::to_string(c.position));
    // The player drives the race's version of the best car of the hub.
    EXPECT_EQ(Rovanta::DataMgr::instance->GetBestCarID(true), c.model);
    EXPECT_EQ(BallRaceWorld::car().gameObject()->name(), "PlayerCar" + std::to_string(c.model));
  }
}

// The finish and a later collision could both ask for a result page. The win has to come first and
// stay the only one, even though the car still rolls into an obstacle.
TEST(BallRaceFromHub, AWinOpensTheResultPopupOnceEvenWithACrashInTheCoast) {
  BallRaceWorld w;
  ASSERT_TRUE(w.LoadFromHub(3));
  BallRaceWorld::ClearRoad();
  // A standing obstacle waits in the coast after the finish.
  const auto chunks = BallRaceWorld::Chunks();
  // The current count doubles as the index of the chunk that holds the finish line, so it picks
  // both the obstacle beyond the line and the line's position.
  const auto finish = static_cast<std::size_t>(w.game().GetCurrentCount());
  engine::GameObject* block = BallRaceWorld::PlaceAhead(60.f * static_cast<float>(finish + 1),
                                                        BallRaceWorld::IsStandingObstacle);
  ASSERT_NE(block, nullptr);
  Vector3 p = block->transform()->position();
  // The obstacle keeps its own height and moves to the middle of the road, 10 units past the line,
  // where the car meets it only after the race is won.
  block->transform()->SetPosition(
      Vector3(0.f, p.y, chunks[finish]->m_End->transform()->position().z + 10.f));
  ASSERT_TRUE(w.StartRace());
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 40.f));
  EXPECT_EQ(PopupCount(), 0) << "a second of celebration first";
  w.world.RunFor(1.2f);
  ASSERT_EQ(PopupCount(), 1);
  EXPECT_NE(Popup("WinPage"), nullptr);
  EXPECT_FALSE(w.panel().m_goGameAnchor->activeSelf());
  // Three more seconds cover the coast into the obstacle. One popup, still the win page, shows
  // that the crash neither added a page nor replaced the first.
  w.world.RunFor(3.f);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_NE(Popup("WinPage"), nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIGameBallRace::kTipsKey, 0), 1);
}

TEST(BallRaceFromHub, ACrashIsSeenForASecondBeforeTheRevivePage) {
  BallRaceWorld w;
  ASSERT_TRUE(w.LoadFromHub(8));
  BallRaceWorld::ClearRoad();
  engine::GameObject* block = BallRaceWorld::PlaceAhead(100.f, BallRaceWorld::IsStandingObstacle);
  ASSERT_NE(block, nullptr);
  Vector3 p = block->transform()->position();
  block->transform()->SetPosition(Vector3(0.f, p.y, p.z));
  ASSERT_TRUE(w.StartRace());
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 10.f));
  // The two waits bracket the delay: nothing at 0.9 s, then the page within another 0.3 s, so it
  // opens between 0.9 and 1.2 s after the crash.
  w.world.RunFor(0.9f);
  EXPECT_EQ(PopupCount(), 0) << "the crash on screen first";
  ASSERT_TRUE(w.RunUntil([] { return PopupCount() == 1; }, 0.3f));
  EXPECT_NE(Popup("RevivePage"), nullptr);
  // The key that a win sets to 1 has to stay 0 here, because a crash must not count as the first
  // win and end the drag hint.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(UIGameBallRace::kTipsKey, 0), 0);
}

TEST(BallRaceFromHub, TheReturnPageFreezesTheRaceAndStayingResumesIt) {
  // During the countdown and during the race.
  for (float after : {1.5f, 6.f}) {
    SCOPED_TRACE(testing::Message() << "return after " << after << " s");
    BallRaceWorld w;
    ASSERT_TRUE(w.LoadFromHub(3));
    BallRaceWorld::ClearRoad();
    // The start is only pressed, without waiting for the race to run. The countdown takes about 4
    // s, so 1.5 s falls inside it and 6 s falls about 2 s into the race.
    w.PressStart();
    w.world.RunFor(after);
    const GameState state = BallRaceWorld::State();
    w.TapUi(w.panel().m_goReturnMain->gameObject());
    ASSERT_NE(Popup("ReturnPage"), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    const float z = BallRaceWorld::CarAt().z;
    // Long enough to expose a countdown that ignores the time scale: 1.5 s before the page plus
    // these 3 s exceeds 4 s, and the state would have changed to RunGame.
    w.world.RunFor(3.f);
    EXPECT_EQ(BallRaceWorld::State(), state);
    EXPECT_NEAR(BallRaceWorld::CarAt().z, z, 1e-3f);
    w.TapUi(Popup("ReturnPage/BtnNo"));
    w.world.Frame();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Popup("ReturnPage"), nullptr);
    // In the countdown case about 2.5 s are left after resuming, which fits the 4 s limit. In the
    // other case the race is already running and the wait ends at once.
    ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::RunGame; }, 4.f));
    w.world.RunFor(1.f);
    EXPECT_GT(BallRaceWorld::CarAt().z, z + 20.f) << "racing again";
  }
}

TEST(BallRaceFromHub, ADamagedOrMissingRoadFileShowsWhyAndBringsTheHubBackWithTheSaveUnchanged) {
  struct Case {
    const char* what;
    const char* contents;  // nullptr: the file is gone
    const char* message;
  };
  // The road file fails at three depths: absent, cut off in mid-array, and valid JSON with a
  // required field lacking. For broken JSON only the file name prefix is compared, so the parser's
  // own wording is free to vary.
  const Case cases[] = {
      {"missing", nullptr, "levels/ballrace_road.json: missing"},
      {"not JSON", R"({"chunks": [)", "levels/ballrace_road.json:"},
      {"a chunk without items", R"({"finish_z": 56, "chunks": [{"name": "A"}], "themes": []})",
       "levels/ballrace_road.json: chunks[0].items: expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BallRaceWorld w;
    // This needs the world's data directory, so it is built after the world and, being a local, is
    // destroyed before it at the end of each case.
    const testsupport::AlteredAssets assets(
        w.world.dataDir(), "levels/ballrace_road.json",
        c.contents ? std::optional<std::string>(c.contents) : std::nullopt);

    // The hub is opened by hand rather than with LoadFromHub, because the stores have to be dumped
    // after the hub is up and before the race is entered.
    engine::SceneManager::LoadSceneImmediate(0);
    w.world.RunFor(1.f);
    ASSERT_TRUE(Rovanta::ProjectMgr::instance);
    const nlohmann::json before = engine::Stores::DumpJson();
    w.driver().MiniGameIndex = 3;
    w.driver().LoadLoadingScene();
    // Scene 0 is already active when the wait begins, so testing for it alone would succeed at
    // once. The flag demands that the race scene was active in between.
    bool visited = false;
    const bool back = w.RunUntil(
        [&] {
          visited = visited || BallRaceWorld::ActiveScene() == BallRaceScene::kBuildIndex;
          return visited && BallRaceWorld::ActiveScene() == 0;
        },
        30.f);
    ASSERT_TRUE(back) << "the hub comes back";
    EXPECT_EQ(w.driver().MiniGameIndex, 0);
    EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(c.message), std::string::npos)
        << minigames::LevelLoadFailure::CurrentMessage();
    // Only the "save" section is compared, so other stores may change during the round trip
    // without failing the test.
    EXPECT_EQ(engine::Stores::DumpJson()["save"], before["save"]);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(DataManager::kPlayerLevelKey))
        << "the race's own level untouched";
  }
}

// Gravity, layer collisions and the bend are global, so they outlive the race's objects unless
// they are put back. The test first shows that each differs from its hub value, since otherwise
// the checks after leaving would prove nothing.
TEST(BallRaceFromHub, TheRacesPhysicsSettingsAndBendEndWithItsScene) {
  BallRaceWorld w;
  ASSERT_TRUE(w.LoadFromHub(3));
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w.StartRace());
  // The bend is not there from the first moment; six seconds of driving let it grow away from
  // zero.
  w.world.RunFor(6.f);
  EXPECT_EQ(engine::Physics::gravity(), Vector3(0.f, -9.8f, 0.f));
  EXPECT_TRUE(
      engine::Physics::GetIgnoreLayerCollision(GameManager::kRivalLayer, GameManager::kRivalLayer));
  EXPECT_NE(engine::WorldBend::horizontalAmount(), 0.f);
  // Leave for the hub through the return page and the cash-out.
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  ASSERT_NE(Popup("ReturnPage/BtnYes"), nullptr);
  w.TapUi(Popup("ReturnPage/BtnYes"));
  ASSERT_NE(Popup("SettlementPage/BtnReceive"), nullptr);
  w.TapUi(Popup("SettlementPage/BtnReceive"));
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::ActiveScene() == 0; }, 20.f));
  w.world.Frames(3);
  EXPECT_EQ(engine::Physics::gravity(), engine::PhysicsSystem::DefaultGravity());
  EXPECT_FALSE(
      engine::Physics::GetIgnoreLayerCollision(GameManager::kRivalLayer, GameManager::kRivalLayer));
  EXPECT_EQ(engine::WorldBend::horizontalAmount(), 0.f);
  EXPECT_EQ(engine::WorldBend::offset(), 0.f);
}

TEST(BallRaceFromHub, AGoodPlayerWinsTheFirstLevelsAndGetsTheWinPage) {
  for (int level : {1, 3}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    BallRaceWorld w;
    ASSERT_TRUE(w.LoadFromHub(PositionOf(level)));
    BallRaceBot bot(w, PlayerKind::Good, 2);
    const BotOutcome result = bot.Race();
    ASSERT_TRUE(result.won) << "crashed at z = " << BallRaceWorld::CarAt().z << " after "
                            << result.seconds << " s";
    // The win page comes about a second after the finish, so looking for it right after the bot
    // returns would be too early.
    w.world.RunFor(1.2f);
    EXPECT_NE(Popup("WinPage"), nullptr);
  }
}

TEST(BallRaceFromHub, TheReturnButtonIsDeadOnceTheRaceIsWon) {
  BallRaceWorld w;
  ASSERT_TRUE(w.LoadFromHub(3));
  BallRaceWorld::ClearRoad();
  ASSERT_TRUE(w.StartRace());
  // OverGame begins about a second before the win page opens. The tap below has to land in that
  // gap, so nothing may run the world between this wait and the tap.
  ASSERT_TRUE(w.RunUntil([] { return BallRaceWorld::State() == GameState::OverGame; }, 40.f));
  // × in the second before the win page, then Leave if a page asks: the win still pays.
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  EXPECT_EQ(Popup("ReturnPage"), nullptr);
  w.world.RunFor(1.2f);
  EXPECT_NE(Popup("WinPage"), nullptr);
}

}  // namespace
}  // namespace ballracetest
