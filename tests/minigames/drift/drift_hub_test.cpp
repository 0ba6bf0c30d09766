// The drift race reached from the hub: the level and label of the rotation position, the return
// page freezing the race and staying resuming the speed that ran (under the tip too), taps on
// buttons that neither start nor resume, the result popup once per race and the way on through
// the loading scene, and level files or start slots that cannot make a race.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/resources/assets.h"
#include "engine/store/stores.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/common/level_load_failure.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "minigames/drift/car_behaviour.h"
#include "minigames/drift/drift_bot.h"
#include "support/altered_assets.h"
#include "support/result_popup.h"

namespace drifttest {
namespace {

using testsupport::Popup;
using testsupport::PopupCount;

TEST(DriftFromHub, TheRotationPositionSetsTheLevelAndTheLabel) {
  struct Case {
    int position, level;
    int roadFrom, roadTo;  // the road index drawn
  };
  const Case cases[] = {{1, 1, 0, 0}, {6, 2, 1, 1}, {51, 11, 10, 10}, {56, 12, 8, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position);
    DriftWorld w;
    engine::PlayerPrefs::SetInt(DataManager::kLevelKey, 4);
    ASSERT_TRUE(w.LoadFromHub(c.position));
    EXPECT_EQ(DataManager::LevelDirftGame(), c.level);
    EXPECT_GE(WorldManager::m_Instance->currentRoadIndex(), c.roadFrom);
    EXPECT_LE(WorldManager::m_Instance->currentRoadIndex(), c.roadTo);
    EXPECT_EQ(w.panel().m_txtGameLevel->text(), "Level " + std::to_string(c.position));
  }
}

TEST(DriftFromHub, ATapOnAButtonNeitherStartsTheCountdownNorEndsTheTip) {
  DriftWorld w;
  ASSERT_TRUE(w.LoadFromHub(1));
  // The return button before the start: the page opens, the race does not start.
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  ASSERT_NE(Popup("ReturnPage"), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  w.TapUi(Popup("ReturnPage/BtnNo"));
  w.world.Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_FALSE(w.panel().isFirst) << "no countdown";
  EXPECT_TRUE(DriftWorld::Shown(w.panel().m_goGameStart->gameObject()));

  // Under the tip, the return button and staying leave the race frozen with the tip up.
  ASSERT_TRUE(w.StartRace());
  ASSERT_TRUE(w.RunUntil([&] { return w.game().isPause; }, 10.f));
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  ASSERT_NE(Popup("ReturnPage"), nullptr);
  EXPECT_TRUE(w.game().isPause);
  w.TapUi(Popup("ReturnPage/BtnNo"));
  w.world.Frames(2);
  EXPECT_EQ(Popup("ReturnPage"), nullptr);
  EXPECT_TRUE(w.game().isPause);
  EXPECT_TRUE(DriftWorld::Shown(w.panel().m_TipAnchor));
  EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the tip's freeze comes back, not the race's speed";
  EXPECT_EQ(InputManager::Current()->m_carState, CarState::Null) << "no drift from those taps";
  // A tap on the road ends the tip; one right after the page closed would be the second tap of
  // the double tap on "Stay", and is dropped.
  w.TapRoad();
  EXPECT_TRUE(w.game().isPause);
  w.world.Frames(20);
  w.TapRoad();
  EXPECT_FALSE(w.game().isPause);
  EXPECT_EQ(engine::Time::timeScale(), GameManager::kRaceTimeScale);
}

TEST(DriftFromHub, TheReturnPageFreezesTheRaceAndStayingResumesItsSpeed) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  ASSERT_TRUE(w.LoadFromHub(1));
  ASSERT_TRUE(w.StartRace());
  w.world.RunFor(0.5f);
  CarController* player = DriftWorld::Player();
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  const Vector3 frozen = player->transform()->position();
  w.world.RunFor(2.f);
  EXPECT_EQ(player->transform()->position(), frozen);
  w.TapUi(Popup("ReturnPage/BtnNo"));
  w.world.Frames(2);
  EXPECT_EQ(engine::Time::timeScale(), GameManager::kRaceTimeScale);
  EXPECT_FALSE(w.driver().IsPopUpReturnPage);
  EXPECT_EQ(InputManager::Current()->m_carState, CarState::Null) << "the stay tap is no drift";
}

// The return page opened in the middle of a drift and left by staying: the drift swings on to its
// end, and then the smoke, the skid marks and the squeal stop on the straight, with no new tap.
TEST(DriftFromHub, StayingOnTheReturnPageMidDriftLeavesNoSmokeOrSquealOnTheStraight) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  ASSERT_TRUE(w.LoadFromHub(1));
  ASSERT_TRUE(w.StartRace());
  CarController* player = DriftWorld::Player();
  const auto* looks = player->GetComponent<CarBehaviour>();
  const ChangeCarDir* first = DriftWorld::Corners().front();
  ASSERT_TRUE(w.RunUntil([&] { return player->transform()->position().z > first->transform()->position().z; }, 10.f));
  w.TapRoad();
  ASSERT_TRUE(w.RunUntil([&] { return player->Drifting(looks->StartsLeavingSkidmarksAt); }, 3.f));
  ASSERT_TRUE(w.RunUntil([&] { return looks->SmokeLeft->gameObject()->activeSelf(); }, 1.f));
  w.TapUi(w.panel().m_goReturnMain->gameObject());
  w.world.RunFor(1.f);
  w.TapUi(Popup("ReturnPage/BtnNo"));
  ASSERT_TRUE(w.RunUntil([] { return InputManager::Current()->m_carState == CarState::Null; }, 3.f));
  w.world.RunFor(0.3f);
  EXPECT_EQ(player->CurrentSteeringAmount(), 0.f);
  EXPECT_FALSE(looks->SmokeLeft->gameObject()->activeSelf()) << "heavy smoke";
  EXPECT_TRUE(looks->SmokeLeftSmall->gameObject()->activeSelf()) << "the light drive smoke again";
  EXPECT_FALSE(looks->_skidmarksLeft->GetComponent<engine::TrailRenderer>()->emitting) << "skid marks";
  const engine::Transform* squeal = player->transform()->Find("Squeal");
  ASSERT_NE(squeal, nullptr);
  EXPECT_FALSE(squeal->gameObject()->GetComponent<engine::AudioSource>()->isPlaying()) << "the squeal";
}

TEST(DriftFromHub, AWinOpensTheResultPopupOnceAndContinueLoadsThePickUpRun) {
  DriftWorld w;
  ASSERT_TRUE(w.LoadFromHub(1));
  ASSERT_TRUE(w.StartRace());
  DriftBot good(w, DriftBot::Style::Good);
  ASSERT_TRUE(good.Race().won);
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_EQ(DataManager::GameDirftTips(), 1);
  w.world.RunFor(1.2f);
  EXPECT_EQ(w.game().m_gameState, GameState::EndGame);
  ASSERT_NE(Popup("WinPage"), nullptr);
  EXPECT_FALSE(DriftWorld::Shown(w.panel().m_goGameAnchor));
  // A later fall of the same race (the car rolling off the run-out) opens nothing more.
  w.panel().OnGameEnd(false);
  w.world.RunFor(2.f);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_NE(Popup("WinPage"), nullptr);

  w.TapUi(Popup("WinPage/BtnContinue"));
  EXPECT_EQ(w.driver().MiniGameIndex, 2);
  ASSERT_TRUE(w.RunUntil([] { return DriftWorld::ActiveScene() == 6; }, 1.f)) << "the loading scene first";
  ASSERT_TRUE(w.RunUntil([] { return DriftWorld::ActiveScene() == 2; }, 10.f)) << "then the pick-up run";
  EXPECT_FALSE(GameManager::m_Instance);
}

TEST(DriftFromHub, AFallOpensOneResultPopupThoughTheCarLiesBelowTheRoad) {
  DriftWorld w;
  DataManager::SetGameDirftTips(1);
  ASSERT_TRUE(w.LoadFromHub(1));
  ASSERT_TRUE(w.StartRace());
  DriftBot idle(w, DriftBot::Style::Idle);
  ASSERT_TRUE(idle.Race().fell);
  w.world.RunFor(3.f);
  EXPECT_EQ(PopupCount(), 1);
  EXPECT_NE(Popup("RevivePage"), nullptr) << "the loss page offers the run's revive first";
  EXPECT_EQ(w.game().m_gameState, GameState::EndGame);
  EXPECT_EQ(DataManager::GameDirftTips(), 1);
}

// The roads file changed (or removed, when the change leaves nothing) for the next scene loads.
testsupport::AlteredAssets Roads(DriftWorld& w,
                                 const std::function<void(std::optional<nlohmann::json>&)>& change) {
  std::optional<nlohmann::json> roads =
      nlohmann::json::parse(testsupport::AlteredAssets::Shipped("levels/drift_roads.json"));
  change(roads);
  return testsupport::AlteredAssets(w.world.dataDir(), "levels/drift_roads.json",
                                    roads ? std::optional<std::string>(roads->dump()) : std::nullopt);
}

TEST(DriftFromHub, ABrokenRoadsFileOrTooFewStartSlotsBringTheHubBackWithTheSaveUnchanged) {
  struct Case {
    const char* what;
    std::function<void(std::optional<nlohmann::json>&)> change;
    const char* message;
  };
  const Case cases[] = {
      {"missing", [](std::optional<nlohmann::json>& f) { f.reset(); }, "levels/drift_roads.json: missing"},
      {"a field of the wrong kind", [](std::optional<nlohmann::json>& f) { (*f)["roads"][0]["lead"] = "far"; },
       "levels/drift_roads.json: roads[0].lead: expected a number from 1 to 40"},
      {"fewer start slots than cars",
       [](std::optional<nlohmann::json>& f) { (*f)["roads"][0]["slots"].erase(1); },
       "You only have 3 start positions in your scene but have 4 players ready to start."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DriftWorld w;
    const testsupport::AlteredAssets assets = Roads(w, c.change);
    engine::SceneManager::LoadSceneImmediate(0);
    w.world.RunFor(1.f);
    ASSERT_TRUE(Rovanta::ProjectMgr::instance);
    const nlohmann::json before = engine::Stores::DumpJson();
    w.driver().MiniGameIndex = 1;
    w.driver().LoadLoadingScene();
    bool visited = false;
    const bool back = w.RunUntil(
        [&] {
          visited = visited || DriftWorld::ActiveScene() == gameDirft::DirftRaceScene::kBuildIndex;
          return visited && DriftWorld::ActiveScene() == 0;
        },
        30.f);
    ASSERT_TRUE(back) << "the hub comes back";
    EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(c.message), std::string::npos)
        << minigames::LevelLoadFailure::CurrentMessage();
    EXPECT_EQ(engine::Stores::DumpJson()["save"], before["save"]);
  }
}

}  // namespace
}  // namespace drifttest
