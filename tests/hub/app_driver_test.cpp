// The app driver on the real hub scene: one driver across reloads, the development switch, the
// double-income countdown and rest, the activity time, the back key and offline income.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/store/save_store.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "hub/hub_world.h"

using Rovanta::EventMgr;
using Rovanta::ProjectMgr;
using ::testing::ElementsAre;

namespace {

int64_t StoredActivity() {
  return engine::SaveStore::Load("LastOffLineTime", engine::DateTime{}).unixSeconds;
}

}  // namespace

TEST(AppDriver, CopyThatComesWithAReloadOfTheHubDestroysItselfBeforeTouchingState) {
  hubtest::HubWorld hub;
  hub.Own({0, 1});
  hub.ReturningPlayer();
  engine::SaveStore::Save("Gold", std::string("777"));
  hub.LoadHub();
  hub.world.RunFor(2.f);
  ProjectMgr* first = &hub.driver();
  first->OpenCoinBuff();
  first->CarSpeedAddDouble();
  first->CarOilMoreState();
  first->OpenSuperRoadster();
  first->SuperRoadsterRound = 2;
  first->MiniGameIndex = 4;
  hub.world.RunFor(10.f);
  const EventMgr* events = EventMgr::instance.get();
  const Rovanta::GameMgr* oldGarage = &hub.garage();
  // A copy that touched anything would now wipe the saved gold.
  Rovanta::HubScene::isClearTestData = true;

  engine::SceneManager::LoadScene(0);
  hub.world.Frame();

  EXPECT_EQ(ProjectMgr::instance.get(), first);
  EXPECT_EQ(engine::FindObjectsOfType<ProjectMgr>().size(), 1u);
  EXPECT_EQ(EventMgr::instance.get(), events) << "the services were not made again";
  EXPECT_EQ(hubtest::HubWorld::Gold(), "777");
  EXPECT_TRUE(first->IsOpenCoinBuff);
  EXPECT_NEAR(first->coinBuffTime, 110, 1);
  EXPECT_TRUE(first->IsOpenSpeedBuff);
  EXPECT_NEAR(first->speedBuffTime, 290.f, 0.1f);
  EXPECT_TRUE(first->IsOpenOilBuff);
  EXPECT_TRUE(first->IsOpenSuperRoadster);
  EXPECT_EQ(first->SuperRoadsterRound, 2);
  EXPECT_EQ(first->MiniGameIndex, 4);
  EXPECT_NE(&hub.garage(), oldGarage) << "the new hub has its own garage";
  const int left = first->coinBuffTime;
  hub.world.RunFor(1.5f);
  EXPECT_EQ(hub.garage().carCtrlDic.size(), 2u);
  EXPECT_LT(first->coinBuffTime, left) << "the countdown of the first driver runs on";
}

TEST(AppDriver, DevelopmentSwitchWipesTheProgressKeysButNotLevelsOrBestPosition) {
  hubtest::HubWorld hub;
  const char* wiped[] = {"CarID", "Gold", "InitGold", "IsAudio", "RemoveAd", "OwnCarList",
                         "LastOffLineTime"};
  engine::SaveStore::Save("CarID", 3);
  engine::SaveStore::Save("Gold", std::string("5000"));
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("IsAudio", false);
  engine::SaveStore::Save("RemoveAd", true);
  hub.Own({0, 1});
  engine::SaveStore::Save("LastOffLineTime", engine::Clock::Now());
  engine::SaveStore::Save("ProfitAddLv_0", 4);
  engine::SaveStore::Save("MiniGameIndex", 6);
  Rovanta::HubScene::isClearTestData = true;
  hub.LoadHub();
  for (const char* key : wiped) EXPECT_FALSE(engine::SaveStore::KeyExists(key)) << key;
  EXPECT_EQ(engine::SaveStore::Load("ProfitAddLv_0", 0), 4);
  EXPECT_EQ(engine::SaveStore::Load("MiniGameIndex", 0), 6);
}

TEST(AppDriver, DoubleIncomeCountsDownOncePerSecondAndTheButtonRestsBetweenOffers) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  hub.world.Frame();
  std::vector<int> left;
  EventMgr::instance->CoinBuffTimeEvent.Subscribe([&](int s) { left.push_back(s); });
  int shows = 0;
  EventMgr::instance->CoinBuffShowEvent.Subscribe([&] { ++shows; });

  hub.driver().OpenCoinBuff();
  EXPECT_TRUE(hub.driver().IsOpenCoinBuff);
  hub.world.RunFor(119.9f);
  EXPECT_TRUE(hub.driver().IsOpenCoinBuff);
  hub.world.RunFor(0.2f);
  EXPECT_FALSE(hub.driver().IsOpenCoinBuff) << "over 120 s after the start";
  ASSERT_EQ(left.size(), 120u);
  EXPECT_EQ(left.front(), 119);
  EXPECT_EQ(left.back(), 0);

  // The HUD hides the button and starts its rest.
  hub.driver().ConutTimeHideCoinBuff();
  hub.world.RunFor(119.9f);
  EXPECT_EQ(shows, 0);
  hub.world.RunFor(0.2f);
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(hub.driver().IsBuffHideCountTime);
  EXPECT_EQ(hub.driver().coinBuffHideTime, 120.f) << "the next rest lasts the config value";
}

TEST(AppDriver, StoresTheActivityTimeEverySixtySecondsOnPauseAndOnQuit) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  hub.world.RunFor(2.f);
  const int64_t atStart = StoredActivity();
  engine::Clock::AddOffsetSeconds(1000);
  hub.world.RunFor(57.f);
  EXPECT_EQ(StoredActivity(), atStart);
  hub.world.RunFor(2.f);
  EXPECT_NEAR(static_cast<double>(StoredActivity()), engine::Clock::Now().unixSeconds, 2.0);

  engine::Clock::AddOffsetSeconds(1000);
  hub.world.engine().SetApplicationPaused(true);
  EXPECT_NEAR(static_cast<double>(StoredActivity()), engine::Clock::Now().unixSeconds, 2.0);
  hub.world.engine().SetApplicationPaused(false);

  // The back key quits at once; the quit handler still stores the time.
  engine::InputSystem::Get().PushKeyDown(engine::KeyCode::Escape);
  hub.world.Frame();
  EXPECT_TRUE(hub.world.engine().quitRequested());
  engine::Clock::AddOffsetSeconds(1000);
  hub.world.engine().DispatchQuit();
  EXPECT_NEAR(static_cast<double>(StoredActivity()), engine::Clock::Now().unixSeconds, 2.0);
}

// ---------------------------------------------------------------------------------------------
// Offline income

namespace {

// The hub with a listener standing in for the HUD's offline panel; without it, no one listens.
struct OfflineHub : hubtest::HubWorld {
  std::vector<std::string> announced;
  // `stored` runs before the hub loads: what an earlier run left in the save.
  explicit OfflineHub(int guideStage, bool listen = true, const std::function<void()>& stored = {}) {
    Own({0, 3});
    Guide(guideStage);
    if (stored) stored();
    LoadHub();
    world.RunFor(2.f);  // the resume reported at start-up settles nothing: no time away yet
    EventMgr::Init();   // drops the real HUD's handlers
    if (listen) Listen();
  }
  void Listen() {
    EventMgr::instance->OfflineProfitEvent.Subscribe(
        [this](const std::string& gold) { announced.push_back(gold); });
  }
  void Away(int64_t seconds) {
    world.engine().SetApplicationPaused(true);
    engine::Clock::AddOffsetSeconds(seconds);
    world.engine().SetApplicationPaused(false);
    world.RunFor(1.5f);  // the settlement runs one second after the resume
  }
  std::string GoldFor(int seconds) const {
    return Rovanta::GoldStringUtil::NumberStringMulti(driver().GetCarSecondProfit(),
                                                      std::to_string(seconds));
  }
};

}  // namespace

TEST(OfflineIncome, PaysWholeMinutesAwayUpToNinetyOnceTheTutorialIsOver) {
  struct Case {
    const char* name;
    int guideStage;
    int64_t away;
    int paidSeconds;  // 0: no settlement
  };
  // The clock is read in whole seconds: a second may tick between the pause and the resume, so
  // the absences keep ten seconds clear of a minute's edge.
  const Case cases[] = {
      {"50 s", 3, 50, 0},
      {"1 min 50 s", 3, 110, 60},
      {"2 h 7 min", 3, 127 * 60, 5400},
      {"3 h", 3, 3 * 3600, 5400},
      {"a year: the clock set far forward", 3, 365 * 86400, 5400},
      {"the clock set back", 3, -3600, 0},
      {"tutorial not over", 2, 3 * 3600, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineHub hub(c.guideStage);
    ASSERT_NE(hub.driver().GetCarSecondProfit(), "0");
    hub.Away(c.away);
    if (c.paidSeconds == 0) {
      EXPECT_TRUE(hub.announced.empty());
    } else {
      EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(c.paidSeconds)));
    }
  }
}

TEST(OfflineIncome, OneSettlementWaitsForTheHudAndLaterAbsencesJoinItWithinTheCap) {
  OfflineHub hub(3, /*listen=*/false);
  hub.Away(30 * 60);
  EXPECT_TRUE(hub.driver().offlineSettlementPending());
  hub.Away(40 * 60);
  hub.Listen();
  hub.world.Frame();
  EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(70 * 60))) << "one settlement for both";
  EXPECT_FALSE(hub.driver().offlineSettlementPending());

  hub.world.Frames(10);
  EXPECT_EQ(hub.announced.size(), 1u) << "announced once";
  hub.announced.clear();
  EventMgr::Init();  // no one listens: the HUD is gone again
  hub.Away(60 * 60);
  hub.Away(60 * 60);
  hub.Listen();
  hub.world.Frame();
  EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(5400))) << "the cap holds for the sum";
}

TEST(OfflineIncome, APeriodicSaveDueRightAfterTheResumeDoesNotEraseTheTimeAway) {
  OfflineHub hub(3);
  // Half a second short of the periodic save when the app goes away: back in the foreground,
  // that save would come before the settlement, one second after the resume.
  hub.driver().gameTimer = Rovanta::ProjectMgr::kActivitySaveInterval - 0.5f;
  hub.Away(3600);
  EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(3600)));
}

TEST(OfflineIncome, SettledAbsenceIsNotCountedAgain) {
  OfflineHub hub(3);
  hub.Away(3600);
  ASSERT_EQ(hub.announced.size(), 1u);
  // A resume without a pause before it (the platform lost the pause) finds no time away.
  hub.world.engine().SetApplicationPaused(false);
  hub.world.RunFor(1.5f);
  EXPECT_EQ(hub.announced.size(), 1u);
}

TEST(OfflineIncome, AClockSetBackAndForwardAgainPaysNothingExtra) {
  OfflineHub hub(3);
  // Within a day: further back is a clock fault, brought back to now (below).
  for (int cycle = 0; cycle < 3; ++cycle) {
    hub.Away(-43200);
    hub.world.RunFor(61.f);  // the driver stamps the earlier time while it runs
    hub.Away(43200);
  }
  EXPECT_TRUE(hub.announced.empty());
  // Real time beyond the latest time seen still pays as the design says.
  hub.Away(40 * 60 + 30);
  EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(40 * 60)));
}

TEST(OfflineIncome, AClockOnceFarAheadPaysNothingAtThatStartAndLaterAbsencesPayAsUsual) {
  // An earlier run with the device's date at year 9000 left its stamps there.
  OfflineHub hub(3, true, [] {
    engine::Clock::AddOffsetSeconds(INT64_MAX);
    engine::SaveStore::Save("LastOffLineTime", engine::Clock::Now());
    engine::SaveStore::Save("LatestSeenTime", engine::Clock::Now());
    engine::Clock::ResetOffset();
  });
  hub.Away(0);
  EXPECT_TRUE(hub.announced.empty()) << "the fault's start pays nothing";
  hub.Away(30 * 60 + 30);
  EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(30 * 60)));
  hub.Away(20 * 60 + 30);  // joins the settlement not yet taken
  EXPECT_THAT(hub.announced, ElementsAre(hub.GoldFor(30 * 60), hub.GoldFor(50 * 60)));
}

TEST(OfflineIncome, ATamperedWaitingSettlementNeverPaysPastTheCap) {
  OfflineHub hub(3, true, [] {
    engine::SaveStore::Save("OfflinePendingSeconds", INT_MAX);
    engine::SaveStore::Save("OfflinePendingGold", std::string("5"));
  });
  hub.Away(3 * 3600);
  // The waiting seconds were out of range and set aside: the cap counts from nothing.
  ASSERT_EQ(hub.announced.size(), 1u);
  EXPECT_EQ(hub.announced[0], Rovanta::GoldStringUtil::NumberStringPlus("5", hub.GoldFor(5400)));
  EXPECT_EQ(Rovanta::DataMgr::instance->GetOfflinePendingSeconds(), 5400);
}

TEST(OfflineIncome, HugeClockJumpsStoreTimesThatReadBack) {
  OfflineHub hub(3);
  for (double jump : {1e17, 1e17, 1.5e17, -1e12, 1e12}) {
    hub.Away(static_cast<int64_t>(jump));
    const auto stored = engine::SaveStore::TryLoad<engine::DateTime>("LastOffLineTime");
    ASSERT_TRUE(stored) << jump;
    EXPECT_TRUE(engine::Clock::InRange(*stored)) << stored->unixSeconds;
    EXPECT_GT(stored->unixSeconds, 946684800) << "never a 1970 fallback";
  }
  // Far ahead, every pause and resume finds no new time: the cap was paid once; back at the
  // real date the latest time seen is a clock fault brought back to now, so the jump ahead
  // after it pays once more.
  EXPECT_LE(hub.announced.size(), 2u);
  engine::Clock::ResetOffset();
}

TEST(AppDriver, TestersWipeTheProgressFromTheCommandLine) {
  hubtest::HubWorld hub;
  const std::filesystem::path data = hub.world.dataDir() / "game";
  auto prepare = [&] {
    engine::Stores::Open(data);
    engine::SaveStore::Save("InitGold", true);
    engine::SaveStore::Save("Gold", std::string("5000"));
    engine::SaveStore::Save("OwnCarList", std::vector<int>{0, 1});
    engine::SaveStore::Save("SpeedAddLv_0", 2);
    engine::Stores::Close();
  };
  auto run = [&](const std::string& flags) {
    const std::string command = std::string("'") + ROVANTA_BINARY + "' --headless --frames 3 " +
                                flags + " --data-dir '" + data.string() + "' > /dev/null 2>&1";
    return std::system(command.c_str());
  };
  struct Case {
    const char* flags;
    bool wiped;
  };
  for (const Case& c : {Case{"", false}, Case{"--clear-test-data", true}}) {
    SCOPED_TRACE(c.flags);
    prepare();
    ASSERT_EQ(run(c.flags), 0);
    engine::Stores::Open(data);
    EXPECT_EQ(engine::SaveStore::KeyExists("OwnCarList"), !c.wiped);
    // A wiped player is a new player again: the HUD grants the first-run gold.
    EXPECT_EQ(engine::SaveStore::Load("Gold", "none"), c.wiped ? "3000" : "5000");
    EXPECT_EQ(engine::SaveStore::Load("SpeedAddLv_0", 0), 2) << "levels are kept";
    engine::Stores::Close();
  }
}
