// What the save goes through is told to the player: a small notice at the top of the HUD for a
// few seconds, once per outage while the game plays on what it holds and saves it when it can,
// once for damage found at start (naming the file kept aside), once when gold hits its limit.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "economy/data_mgr.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"
#include "engine/store/stores.h"
#include "hub/project_mgr.h"
#include "hub_ui/hud_world.h"
#include "hub_ui/save_notice.h"

TEST(SaveNotice, APlayerIsToldOnceAndTheGoldEarnedIsKept) {
  hudtest::HudWorld hub;
  hub.Own({0});
  hub.Start();
  EXPECT_EQ(hub.hud().transform()->Find("SaveNotice"), nullptr) << "nothing to tell yet";
  const std::string gold = Rovanta::DataMgr::instance->GetGold();

  // The disk fills up: a file-size limit of nothing keeps the store from writing a byte.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit full = old;
  full.rlim_cur = 0;
  setrlimit(RLIMIT_FSIZE, &full);
  Rovanta::DataMgr::instance->SetGold("500", false);
  EXPECT_TRUE(engine::Stores::HasUnsavedChanges());
  hub.world.Frame();
  ASSERT_NE(hub.hud().transform()->Find("SaveNotice"), nullptr);
  EXPECT_TRUE(hub.ActiveAt("SaveNotice"));
  EXPECT_EQ(hub.TextAt("SaveNotice/TxtNotice"), Rovanta::SaveNotice::kText);
  // The game plays on with the gold it holds.
  EXPECT_EQ(Rovanta::DataMgr::instance->GetGold(),
            Rovanta::GoldStringUtil::NumberStringPlus(gold, "500"));

  hub.world.RunFor(Rovanta::SaveNotice::kShowSeconds + 0.5f);
  EXPECT_FALSE(hub.ActiveAt("SaveNotice"));
  // Later refusals are not told again.
  Rovanta::DataMgr::instance->SetGold("1", false);
  hub.world.RunFor(1.f);
  EXPECT_FALSE(hub.ActiveAt("SaveNotice"));
  size_t notices = 0;
  for (engine::Transform* child : hub.hud().transform()->children()) {
    notices += child->gameObject()->name() == "SaveNotice";
  }
  EXPECT_EQ(notices, 1u);

  // Room again: the driver's next try saves what waited.
  setrlimit(RLIMIT_FSIZE, &old);
  hub.world.RunFor(Rovanta::ProjectMgr::kUnsavedRetryInterval + 1.f);
  EXPECT_FALSE(engine::Stores::HasUnsavedChanges());
  engine::Stores::Close();
  ASSERT_TRUE(engine::Stores::Open(engine::Stores::DataDir()));
  EXPECT_EQ(engine::SaveStore::Load<std::string>("Gold", "0"),
            Rovanta::GoldStringUtil::NumberStringPlus(gold, "501"));
}

TEST(SaveNotice, EveryNewOutageIsToldAgainAndItsChangesKept) {
  hudtest::HudWorld hub;
  hub.Own({0});
  hub.Start();
  for (int outage = 0; outage < 2; ++outage) {
    SCOPED_TRACE(outage);
    {
      engine::testing::FullDisk full(0);
      Rovanta::DataMgr::instance->AddOwnCarList(outage + 1);  // a car bought while the disk is full
      hub.world.Frame();
      EXPECT_TRUE(hub.ActiveAt("SaveNotice"));
      EXPECT_EQ(hub.TextAt("SaveNotice/TxtNotice"), Rovanta::SaveNotice::kText);
      hub.world.RunFor(Rovanta::SaveNotice::kShowSeconds + 0.5f);
      EXPECT_FALSE(hub.ActiveAt("SaveNotice"));
    }
    hub.world.RunFor(Rovanta::ProjectMgr::kUnsavedRetryInterval + 1.f);
    EXPECT_FALSE(engine::Stores::HasUnsavedChanges());
    EXPECT_FALSE(hub.ActiveAt("SaveNotice"));
  }
  engine::Stores::Close();
  ASSERT_TRUE(engine::Stores::Open(engine::Stores::DataDir()));
  EXPECT_EQ(engine::SaveStore::Load("OwnCarList", std::vector<int>{}), (std::vector<int>{0, 1, 2}));
}

TEST(SaveNotice, DamageThatResetTheSaveIsToldOnceNamingTheFileKeptAside) {
  for (const std::string bytes : {std::string(), std::string("not a store at all")}) {
    SCOPED_TRACE(bytes.empty() ? "a 0-byte save" : "a damaged save");
    hudtest::HudWorld hub;
    engine::Stores::Close();
    const std::filesystem::path dir = hub.world.dataDir();
    std::filesystem::remove(dir / "save.db");
    std::ofstream(dir / "save.db", std::ios::binary) << bytes;
    engine::Stores::Open(dir);
    hub.Start();
    hub.world.Frame();
    ASSERT_TRUE(hub.ActiveAt("SaveNotice"));
    EXPECT_EQ(hub.TextAt("SaveNotice/TxtNotice"),
              bytes.empty() ? "Your save file was empty" : "Your save could not be read");
    EXPECT_EQ(hub.TextAt("SaveNotice/TxtTips"), "A new game started");
    std::string kept;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      if (e.path().filename().string().find("damaged") != std::string::npos) {
        kept = e.path().filename().string();
      }
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(hub.TextAt("SaveNotice/TxtMore").find(kept), std::string::npos);
    hub.world.RunFor(Rovanta::SaveNotice::kShowSeconds + 1.f);
    EXPECT_FALSE(hub.ActiveAt("SaveNotice")) << "told once";
    hub.world.RunFor(Rovanta::SaveNotice::kShowSeconds + 1.f);
    EXPECT_FALSE(hub.ActiveAt("SaveNotice"));
  }
}

TEST(SaveNotice, GoldAtItsDigitLimitIsToldInsteadOfWrittenPastIt) {
  hudtest::HudWorld hub;
  hub.Own({0});
  hub.Start();
  const std::string top(Rovanta::DataMgr::kMaxGoldDigits, '9');
  engine::SaveStore::Save("Gold", top);
  Rovanta::DataMgr::instance->SetGold("64300000", false);
  hub.world.Frame();
  EXPECT_TRUE(hub.ActiveAt("SaveNotice"));
  EXPECT_EQ(hub.TextAt("SaveNotice/TxtNotice"), Rovanta::SaveNotice::kGoldLimitText);
  EXPECT_EQ(Rovanta::DataMgr::instance->GetGold(), top);
}
