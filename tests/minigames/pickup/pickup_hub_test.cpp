// The pick-up run reached from the hub: the level and label of the rotation position, one result
// popup however the finish is reached, the rival's finish as a loss, the car of the player's best
// hub model, the return page freezing and resuming the race, and a level file that cannot be
// read bringing the hub back with the save untouched.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "economy/data_mgr.h"
#include "engine/resources/assets.h"
#include "engine/store/stores.h"
#include "minigames/common/level_load_failure.h"
#include "minigames/pickup/prefab_manager.h"
#include "minigames/pickup/pickup_world.h"
#include "support/altered_assets.h"
#include "support/shown.h"

namespace pickuptest {
namespace {

using testsupport::Active;

// The hub counts in rotation positions, the run in levels. In these cases five positions make one
// level, starting at position 2: (47 - 2) / 5 + 1 = 10. The panel's label shows the position, not
// the level.
TEST(PickupFromHub, TheRotationPositionSetsTheLevelAndTheLabel) {
  struct Case {
    int position, level;
  };
  for (const Case& c : {Case{2, 1}, Case{7, 2}, Case{47, 10}, Case{52, 11}}) {
    SCOPED_TRACE(testing::Message() << "position " << c.position);
    PickupWorld w;
    // A stored level that none of the cases expects, so a load that left the old value in place
    // would fail here.
    engine::PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, 4);
    ASSERT_TRUE(w.LoadFromHub(c.position));
    EXPECT_EQ(GameManager::PlayerLevel(), c.level);
    // Level 11 is past the tenth slot and wraps round, so position 52 must build "Level1".
    EXPECT_EQ(PickupWorld::game().mLevel->gameObject()->name(), "Level" + std::to_string(PickMeUp::LevelSlot(c.level)));
    EXPECT_EQ(PickupWorld::panel().m_txtGameLevel->text(), "Level " + std::to_string(c.position));
  }
}

TEST(PickupFromHub, TheFinishShareAndEndRoadInOneFrameOpenOnePopupAndTheRivalLaterChangesNothing) {
  for (int slot : {1, 6, 10}) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    PickupWorld w;
    ASSERT_TRUE(w.LoadFromHub(PickupWorld::PositionOfLevel(slot)));
    ASSERT_TRUE(w.StartRace());
    // This small step past the finish share also lands inside "EndRoad", so two separate win
    // triggers fire in the same frame and must still produce one popup.
    PickupWorld::playerPath().SetPosition(PickupWorld::game().LevelPercent + 0.0005f);
    // The popup comes from a delayed end report, not from the finish itself, so the test waits
    // before counting.
    w.world.RunFor(0.5f);
    EXPECT_EQ(PickupWorld::PopupCount(), 1);
    EXPECT_NE(PickupWorld::Popup("WinPage"), nullptr);
    EXPECT_FALSE(Active(PickupWorld::panel().m_goGameAnchor));
    // The rival crossing "EndRoad" after the win: no loss, no second popup.
    PickupWorld::rivalPath().SetPosition(PickupWorld::game().LevelPercent + 0.002f);
    w.world.RunFor(0.5f);
    EXPECT_EQ(PickupWorld::PopupCount(), 1);
    EXPECT_NE(PickupWorld::Popup("WinPage"), nullptr);
    // Run on its own, a win raises this key to slot + 1. From the hub it must keep the value set
    // at loading.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), slot) << "the hub's level stays";
  }
}

TEST(PickupFromHub, TheRivalReachingEndRoadFirstOpensTheLossPage) {
  PickupWorld w;
  ASSERT_TRUE(w.LoadFromHub(2));
  ASSERT_TRUE(w.StartRace());
  // The player has not touched the screen since the start and is far behind, so the rival's
  // arrival is the first end the race sees.
  PickupWorld::rivalPath().SetPosition(PickupWorld::game().LevelPercent + 0.002f);
  w.world.RunFor(0.5f);
  EXPECT_EQ(PickupWorld::PopupCount(), 1);
  EXPECT_EQ(PickupWorld::Popup("WinPage"), nullptr);
  EXPECT_NE(PickupWorld::Popup("RevivePage"), nullptr) << "no revive used in this run yet";
  EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::OverGame);
}

TEST(PickupFromHub, ThePlayerDrivesTheTemplateOfTheBestHubCarsModel) {
  struct Case {
    int model, templates, index;
  };
  // The index is the model number less one, held within the templates: model 7 of 5 gives 4, model
  // 3 gives 2, and model 0 gives 0 rather than -1.
  for (const Case& c : {Case{7, 5, 4}, Case{3, 5, 2}, Case{1, 5, 0}, Case{0, 5, 0}, Case{20, 20, 19}}) {
    EXPECT_EQ(PickMeUp::PrefabManager::PlayerTemplateIndex(c.model, c.templates), c.index)
        << "model " << c.model << " of " << c.templates;
  }
  PickupWorld w;
  // Car 6 of the table is model 7 ("Prefabs/Cars/Car07"), the best one this player owns.
  ASSERT_TRUE(w.LoadFromHub(2, [] {
    // Ownership goes in through the callback handed to LoadFromHub. The values here are table
    // indices, while GetBestCarID(true) below answers with a model number, so index 6 comes back
    // as 7.
    Rovanta::DataMgr::instance->AddOwnCarList(0);
    Rovanta::DataMgr::instance->AddOwnCarList(6);
  }));
  ASSERT_EQ(Rovanta::DataMgr::instance->GetBestCarID(true), 7);
  EXPECT_EQ(PickupWorld::player().gameObject()->name(), "PickupCar007");
  // With five templates the same car drives the fifth, the last there is.
  PickMeUp::PrefabManager& templates = *PickMeUp::PrefabManager::instance;
  // Model 7 now lies past the end of the list and falls back to index 4, which is "PickupCar005".
  templates.playerPrefabs.resize(5);
  // UpdatePlayer puts another car in place, so the checks below ask for player() again instead of
  // keeping an earlier reference.
  PickupWorld::game().mLevel->UpdatePlayer();
  EXPECT_EQ(PickupWorld::player().gameObject()->name(), "PickupCar005");
  EXPECT_FLOAT_EQ(PickupWorld::player().transform()->localScale().x, 0.8f);
}

TEST(PickupFromHub, TheReturnPageFreezesTheRaceAndStayingResumesIt) {
  PickupWorld w;
  ASSERT_TRUE(w.LoadFromHub(2));
  ASSERT_TRUE(w.StartRace());
  // A second of holding gets the car well under way, so a race that failed to freeze would show a
  // clear change of position.
  w.Down(PickupWorld::FieldPoint());
  w.world.RunFor(1.f);
  w.Up(PickupWorld::FieldPoint());
  // One frame lets the release be handled before the next press, which has to count as a new one
  // on the button.
  w.world.Frame();
  w.TapUi(PickupWorld::panel().m_goReturnMain->gameObject());
  EXPECT_EQ(engine::Time::timeScale(), 0.f);
  // Read after the page has opened. The frames run next still pass, but with a time scale of 0
  // they must not move the car.
  const float frozen = PickupWorld::playerPath().position();
  w.world.RunFor(1.f);
  EXPECT_FLOAT_EQ(PickupWorld::playerPath().position(), frozen);
  ASSERT_NE(PickupWorld::Popup("ReturnPage/BtnNo"), nullptr);
  w.TapUi(PickupWorld::Popup("ReturnPage/BtnNo"));
  w.world.Frame();
  EXPECT_EQ(engine::Time::timeScale(), 1.f);
  EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::RunGame);
  // No finger is down here. The car still advances because letting go lowers its pace to a crawl,
  // not to a standstill.
  w.world.RunFor(0.5f);
  EXPECT_GT(PickupWorld::playerPath().position(), frozen);
}

TEST(PickupFromHub, AReturnDuringTheCountdownDropsItEvenWhenThePlayerStays) {
  PickupWorld w;
  ASSERT_TRUE(w.LoadFromHub(2));
  w.Tap(PickupWorld::FieldPoint());
  // Two seconds fall inside the countdown, which starts at "3", so the race is still pending when
  // the page opens.
  w.world.RunFor(2.f);
  w.TapUi(PickupWorld::panel().m_goReturnMain->gameObject());
  ASSERT_NE(PickupWorld::Popup("ReturnPage/BtnNo"), nullptr);
  w.TapUi(PickupWorld::Popup("ReturnPage/BtnNo"));
  // Longer than a whole countdown plus the start delay: one that had merely been paused by the
  // page would have started the race by now.
  w.world.RunFor(5.f);
  EXPECT_EQ(PickupWorld::game().mGameState, E_GameState::ReadyGame) << "no race under the start page";
  EXPECT_TRUE(Active(PickupWorld::panel().m_goGameStart->gameObject()));
  ASSERT_TRUE(w.StartRace()) << "a new tap counts down again";
}

TEST(PickupFromHub, ADamagedOrMissingLevelFileShowsWhyAndBringsTheHubBackWithTheSaveUnchanged) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;  // empty: the file is gone
    const char* message;
  };
  // The damage sits in different slots while the hub makes the same choice every time, so the
  // whole file has to be checked before the run is built, not just the level about to be played.
  // Indices in the messages count from 0.
  const Case cases[] = {
      {"missing", {}, "levels/pickup.json: missing"},
      {"nine slots", [](nlohmann::json& j) { j["levels"].erase(9); }, "levels/pickup.json: levels: expected"},
      {"a rate of the wrong kind", [](nlohmann::json& j) { j["levels"][3]["traffic"][1]["rate"] = "fast"; },
       "levels/pickup.json: levels[3].traffic[1].rate: expected"},
      {"a road turning back", [](nlohmann::json& j) { j["levels"][0]["road"][2] = {0, -10}; },
       "levels/pickup.json: levels[0].road[2]: expected a point further along z"},
      {"a train off the road", [](nlohmann::json& j) { j["levels"][1]["trains"][0]["at"] = 1.5; },
       "levels/pickup.json: levels[1].trains[0].at: expected"},
  };
  const nlohmann::json good =
      nlohmann::json::parse(testsupport::AlteredAssets::Shipped("levels/pickup.json"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PickupWorld w;
    // Left without a value, this stands for a missing file, which is different from a file with
    // empty contents.
    std::optional<std::string> contents;
    if (c.damage) {
      // A fresh copy per case keeps one case's damage out of the next.
      nlohmann::json damaged = good;
      c.damage(damaged);
      contents = damaged.dump();
    }
    // Has to be in place before the run's scene is loaded, and stays in scope until the case ends.
    const testsupport::AlteredAssets assets(w.world.dataDir(), "levels/pickup.json", contents);
    engine::SceneManager::LoadSceneImmediate(0);
    w.world.RunFor(1.f);
    ASSERT_TRUE(Rovanta::ProjectMgr::instance);
    // Taken once the hub has run for a second, so whatever the hub itself stores on starting is
    // not mistaken for a change made by the failed run.
    const nlohmann::json before = engine::Stores::DumpJson();
    w.driver().MiniGameIndex = 2;
    w.driver().LoadLoadingScene();
    // The hub is already the active scene when the wait begins. Without this flag the condition
    // would hold at once, before the run's scene had been entered at all.
    bool visited = false;
    const bool back = w.RunUntil(
        [&] {
          visited = visited || PickupWorld::ActiveScene() == PickMeUp::PickMeUpScene::kBuildIndex;
          return visited && PickupWorld::ActiveScene() == 0;
        },
        30.f);
    ASSERT_TRUE(back) << "the hub comes back";
    EXPECT_FALSE(GameManager::m_Instance) << "nothing of the run was built";
    EXPECT_NE(minigames::LevelLoadFailure::CurrentMessage().find(c.message), std::string::npos)
        << minigames::LevelLoadFailure::CurrentMessage();
    // The comparison covers the "save" part alone; the level key is checked separately below, and
    // its absence shows that loading stopped before a level was stored.
    EXPECT_EQ(engine::Stores::DumpJson()["save"], before["save"]);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(GameManager::kPlayerLevelKey));
  }
}

}  // namespace
}  // namespace pickuptest
