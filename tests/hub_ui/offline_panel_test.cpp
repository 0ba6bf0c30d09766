// The offline-income panel: it shows the amount in short form and pays it once, as it is or
// doubled by a rewarded video; a video without reward changes nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/data_mgr.h"
#include "engine/audio/audio_system.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/store/save_store.h"
#include "hub/project_mgr.h"
#include "hub_ui/popup_layout.h"
#include "hub_ui/result_world.h"
#include "hub_ui/ui_offline_ctrl.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"
#include "services/sdk_mgr.h"

using Rovanta::GoldStringUtil;
using Rovanta::UIOfflineCtrl;

namespace {

// The panel on a canvas of the hub's size, over the real app driver and ads bridge, with the
// gold-changed events counted as the HUD would hear them.
class OfflineWorld {
 public:
  OfflineWorld() {
    engine::GameObject::Create("ProjectMgr")->AddComponent<Rovanta::ProjectMgr>();
    sdk = engine::GameObject::Create("SdkMgr")->AddComponent<Rovanta::SdkMgr>();
    canvas = engine::Canvas::CreateRoot("UICanvas");
    panel = Rovanta::PopupLayout::BuildOfflinePanel(canvas->transform());
    token = Rovanta::EventMgr::instance->UpdateGoldEvent.Subscribe(
        [this](bool rose) { rose ? ++goldRose : ++goldFell; });
    world.Frame();
  }
  ~OfflineWorld() { Rovanta::EventMgr::instance.reset(); }

  // What the HUD does with the driver's offline settlement.
  void Show(const std::string& gold) {
    panel->Init(gold);
    panel->gameObject()->SetActive(true);
    world.Frame();
  }
  engine::GameObject* child(const std::string& path) {
    return popuptest::Child(panel->gameObject(), path);
  }
  bool Tap(const std::string& path) { return popuptest::Tap(world, child(path)); }
  static std::string Gold() { return engine::SaveStore::Load<std::string>("Gold", "0"); }

  engine::TestWorld world;
  Rovanta::SdkMgr* sdk = nullptr;
  engine::Canvas* canvas = nullptr;
  UIOfflineCtrl* panel = nullptr;
  Rovanta::EventToken token = 0;
  int goldRose = 0, goldFell = 0;
};

}  // namespace

TEST(OfflinePanel, IsBuiltHiddenAndShowsTheAmountInShortForm) {
  OfflineWorld w;
  EXPECT_FALSE(w.panel->gameObject()->activeSelf()) << "hidden until the HUD shows it";
  EXPECT_EQ(w.panel->gameObject()->name(), "PanOffline");
  const std::pair<std::string, std::string> amounts[] = {
      {"0", "0"},
      {"999", "999"},
      {"6663600", "6.6M"},
      {"123456789012345678901234567890", "123.4ae"}};
  for (const auto& [gold, shown] : amounts) {
    w.Show(gold);
    EXPECT_EQ(popuptest::TextOf(w.panel->gameObject(), "TxtGold"), shown);
    EXPECT_EQ(w.panel->offlineGold, gold);
  }
}

TEST(OfflinePanel, PaysOnceWhateverIsTapped) {
  struct Case {
    const char* name;
    std::vector<std::string> taps;  // all within one frame
    const char* paid;
  };
  const Case cases[] = {
      {"take", {"BtnReceive"}, "6663600"},
      {"take, twice at once", {"BtnReceive", "BtnReceive"}, "6663600"},
      {"double by video", {"BtnAdDouble"}, "13327200"},
      {"video then take at once", {"BtnAdDouble", "BtnReceive"}, "13327200"},
      {"take then video at once", {"BtnReceive", "BtnAdDouble"}, "6663600"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OfflineWorld w;
    Rovanta::DataMgr::instance->SetGold("1000", false);
    w.Show("6663600");
    std::vector<engine::GameObject*> buttons;
    for (const std::string& path : c.taps) buttons.push_back(w.child(path));
    popuptest::TapsInOneFrame(w.world, buttons);
    w.world.Frame();
    EXPECT_EQ(OfflineWorld::Gold(), GoldStringUtil::NumberStringPlus("1000", c.paid));
    EXPECT_EQ(w.goldRose, 1) << "the HUD's gold flashes green once";
    EXPECT_EQ(w.goldFell, 0);
    EXPECT_FALSE(w.panel->gameObject()->activeSelf());
    EXPECT_FALSE(w.panel->hasGoldToPay());
    EXPECT_FALSE(w.sdk->onGetReward.IsSet());
    // Nothing reaches the panel once it is paid: not a late call, not a late video.
    w.panel->ReceiveOfflineGold(true);
    w.panel->VideoCallback(Rovanta::SdkMgr::kOfflineAD);
    w.sdk->HandleShowResult("0");
    EXPECT_EQ(OfflineWorld::Gold(), GoldStringUtil::NumberStringPlus("1000", c.paid));
  }
}

TEST(OfflinePanel, AVideoWithoutRewardChangesNothing) {
  OfflineWorld w;
  w.sdk->isPCNoAD = false;
  w.Show("5400");
  ASSERT_TRUE(w.Tap("BtnAdDouble"));
  w.world.RunFor(1.f);
  EXPECT_EQ(OfflineWorld::Gold(), "0");
  EXPECT_TRUE(w.panel->gameObject()->activeSelf());
  EXPECT_EQ(w.goldRose, 0);
  // Another screen's video id pays nothing here either.
  w.panel->VideoCallback(Rovanta::SdkMgr::kResultAD);
  EXPECT_EQ(OfflineWorld::Gold(), "0");
  // The player then takes the plain amount; the video answering after that pays nothing more.
  ASSERT_TRUE(w.Tap("BtnReceive"));
  w.sdk->HandleShowResult("0");
  EXPECT_EQ(OfflineWorld::Gold(), "5400");
}

TEST(OfflinePanel, ANewSettlementIsPaidAgain) {
  OfflineWorld w;
  w.Show("100");
  ASSERT_TRUE(w.Tap("BtnReceive"));
  w.Show("250");
  ASSERT_TRUE(w.Tap("BtnAdDouble"));
  EXPECT_EQ(OfflineWorld::Gold(), "600");
  EXPECT_EQ(w.goldRose, 2);
}

TEST(OfflinePanel, TakingTheGoldJinglesAsItIsPaid) {
  OfflineWorld w;
  Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kHubMusic);
  w.Show("100");
  engine::AudioSystem::Get().ClearHistory();
  ASSERT_TRUE(w.Tap("BtnReceive"));
  std::vector<std::string> heard;
  for (const auto& r : engine::AudioSystem::Get().history()) heard.push_back(r.clip);
  EXPECT_EQ(heard, (std::vector<std::string>{"Sounds/CollectCoin", "Sounds/ButtonClick"}));
}

TEST(OfflinePanel, IsPlayerFriendly) {
  OfflineWorld w;
  w.Show("6663600");
  popuptest::ExpectPlayerFriendly(w.panel->gameObject(), {}, w.world);
}
