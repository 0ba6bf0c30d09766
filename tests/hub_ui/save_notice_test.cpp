// A save that cannot be written is told to the player once: a small notice at the top of the
// HUD for a few seconds, while the game plays on what it holds and saves it when it can.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "economy/data_mgr.h"
#include "engine/store/save_store.h"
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

  // The disk fills up: a file-size limit keeps the store's log from growing.
  const std::filesystem::path wal =
      engine::Stores::Database(engine::StoreKind::Save).path().string() + "-wal";
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit full = old;
  full.rlim_cur = std::filesystem::file_size(wal);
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
