// The HUD's buttons: the edge groups sliding in, the fold-out list of mini-game buttons and the
// runs they start, the challenge button, the coin shop's packs, the sound and vibration
// toggles, and the test button that only development runs show.

#include <gtest/gtest.h>

#include "economy/reward_pacer.h"
#include "economy/data_mgr.h"
#include "engine/scene/scene_manager.h"
#include "hub_ui/hud_world.h"
#include "hub_ui/shop_ctrl.h"
#include "services/audio_mgr.h"
#include "services/haptics.h"

using hudtest::HudWorld;

namespace {

constexpr const char* kFold = "PanShow/PanRight/BtnFold";

// Gives -1 when no scene is active, which cannot equal an awaited build index, so RunUntil simply
// keeps waiting.
int ActiveScene() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->buildIndex() : -1;
}

}  // namespace

TEST(HudEdges, TheFourGroupsSlideInFromOffScreen) {
  HudWorld hub;
  hub.Start();
  Rovanta::UIMgr& hud = hub.hud();
  // Placed out of view at once in the first frame, then tweened back over 0.5 s.
  EXPECT_GT(hud.panTopTrm->anchoredPosition().y, 900.f);
  // The groups start 1000 units out, as the slide-out at the end of the test confirms. The limit
  // of 900 leaves room for what the tween has already covered during the start.
  EXPECT_LT(hud.panBottomTrm->anchoredPosition().y, -900.f);
  EXPECT_LT(hud.panLeftTrm->anchoredPosition().x, -900.f);
  EXPECT_GT(hud.panRightTrm->anchoredPosition().x, 900.f);
  hub.world.RunFor(0.55f);
  EXPECT_FLOAT_EQ(hud.panTopTrm->anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(hud.panBottomTrm->anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(hud.panLeftTrm->anchoredPosition().x, 0.f);
  EXPECT_FLOAT_EQ(hud.panRightTrm->anchoredPosition().x, 0.f);

  hud.FuncBtnsShow(false, 0.3f);
  hub.world.RunFor(0.35f);
  EXPECT_FLOAT_EQ(hud.panTopTrm->anchoredPosition().y, 1000.f);
  EXPECT_FLOAT_EQ(hud.panRightTrm->anchoredPosition().x, 1000.f);
}

TEST(HudFoldOut, UnfoldsAndFoldsTheMiniGameButtons) {
  HudWorld hub;
  hub.Start();
  // Until the slide-in is over the fold button is not at its final place, and a tap would miss it.
  hub.world.RunFor(0.6f);  // the edge groups in place
  Rovanta::UIMgr& hud = hub.hud();
  ASSERT_EQ(hud.btnMiniGames.size(), 5u);
  auto activeButtons = [&] {
    int n = 0;
    for (auto& b : hud.btnMiniGames) n += b->gameObject()->activeSelf();
    return n;
  };
  EXPECT_EQ(activeButtons(), 0);
  EXPECT_FLOAT_EQ(hud.btnBgRtm->localScale().y, 0.f);

  hub.Tap(kFold);
  // The flag turns with the tap itself; the buttons, the background and the arrow need the 0.4 s
  // below to reach their end values.
  EXPECT_TRUE(hud.isUnFoldMiniGame);
  hub.world.RunFor(0.4f);
  EXPECT_EQ(activeButtons(), 5);
  for (auto& b : hud.btnMiniGames) EXPECT_NEAR(b->localScale().x, 1.f, 1e-4f);
  EXPECT_NEAR(hud.btnBgRtm->localScale().y, 1.f, 1e-4f);
  EXPECT_NEAR(hud.unfoldImgRtm->localEulerAngles().z, 90.f, 0.1f);

  hub.Tap(kFold);
  EXPECT_FALSE(hud.isUnFoldMiniGame);
  hub.world.RunFor(0.4f);
  EXPECT_EQ(activeButtons(), 0);
  EXPECT_NEAR(hud.btnBgRtm->localScale().y, 0.f, 1e-4f);
  // Euler angles are read back in the range 0 to 360, so a turn to -90 appears as 270.
  EXPECT_NEAR(hud.unfoldImgRtm->localEulerAngles().z, 270.f, 0.1f);  // -90
}

TEST(HudFoldOut, EachMiniGameButtonStartsARunAtItsOwnMiniGame) {
  HudWorld hub;
  hub.Start();
  for (int id = 1; id <= 5; ++id) {
    SCOPED_TRACE(id);
    // Set to true first, so that the check below proves the handler clears it.
    Rovanta::ProjectMgr::IsRevive = true;
    hub.driver().MiniGameIndex = 0;  // after a run the rotation stands at the hub
    hub.hud().OnBtnMiniGameClick(id);
    EXPECT_FALSE(Rovanta::ProjectMgr::IsRevive);
    EXPECT_EQ(hub.driver().MiniGameIndex, id);
    EXPECT_EQ(hub.driver().GetCurSceneID(), id);
    EXPECT_EQ(hub.driver().GetMiniGameLevel(), 1);
  }
  // Ids just outside 1 to 5 on both sides, and a negative one, must leave the rotation at 0.
  for (int id : {0, 6, -1}) {
    hub.driver().MiniGameIndex = 0;
    hub.hud().OnBtnMiniGameClick(id);
    EXPECT_EQ(hub.driver().MiniGameIndex, 0) << "no mini-game " << id;
  }
}

TEST(HudFoldOut, ATapOnAMiniGameButtonLoadsTheLoadingScene) {
  HudWorld hub;
  hub.Start();
  hub.world.RunFor(0.6f);
  hub.Tap(kFold);
  hub.world.RunFor(0.4f);
  hub.Tap("PanShow/PanRight/BtnMiniGame4");
  EXPECT_EQ(hub.driver().MiniGameIndex, 4);
  // Scene 6 is the loading scene, the same for every mini-game; which one comes next is held in
  // MiniGameIndex. The change takes some frames, hence the wait.
  ASSERT_TRUE(hub.RunUntil([] { return ActiveScene() == 6; }, 5.f));
}

TEST(HudChallenge, EntersTheRotationFromItsStartAndEndsTheTutorial) {
  HudWorld hub;
  hub.Start(2);
  hub.world.RunFor(0.6f);
  Rovanta::ProjectMgr::IsRevive = true;
  // A place other than the start, so that the reset to 1 shows.
  hub.driver().MiniGameIndex = 7;
  hub.hud().OnBtnChallengeClick();
  EXPECT_FALSE(Rovanta::ProjectMgr::IsRevive);
  EXPECT_EQ(hub.driver().MiniGameIndex, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFinish"), 3);
  ASSERT_TRUE(hub.RunUntil([] { return ActiveScene() == 6; }, 5.f));
}

TEST(HudTestButton, OnlyDevelopmentRunsShowItAndItAddsThirtyThreeNines) {
  {
    HudWorld hub;
    hub.Start();
    // This first hub lives in its own block and is gone before the development hub below is built.
    // Both the hidden button and a direct call of its handler are tried.
    EXPECT_FALSE(hub.ActiveAt("PanShow/PanLeft/BtnAddGold"));
    hub.hud().OnBtnAddGoldClick();
    EXPECT_EQ(hub.Gold(), "3000") << "the handler too is closed outside development runs";
  }
  HudWorld hub;
  // The flag is static and outlives the hub, so it is set before Start and cleared again at the
  // end for the tests that follow.
  Rovanta::UIMgr::isDevRun = true;
  hub.Start();
  hub.world.RunFor(0.6f);
  ASSERT_TRUE(hub.ActiveAt("PanShow/PanLeft/BtnAddGold"));
  hub.Tap("PanShow/PanLeft/BtnAddGold");
  EXPECT_EQ(hub.Gold(),
            Rovanta::GoldStringUtil::NumberStringPlus("3000", Rovanta::UIMgr::kTestGold));
  EXPECT_EQ(std::string(Rovanta::UIMgr::kTestGold), std::string(33, '9'));
  // 33 nines plus 3000 is 10^33 + 2999, a number of 34 digits and far beyond 64 bits, which is why
  // gold is added as strings. Shortened by thousands, 10^33 is 1000 to the 11th power, so it reads
  // 1.0 with letter 11.
  EXPECT_EQ(hub.hud().txtGold->text(), "1.0" + hub.tables().GetLetterByID(11));
  Rovanta::UIMgr::isDevRun = false;
}

TEST(HudToggles, SoundAndVibrationSwitchAtOnceAndAreStored) {
  HudWorld hub;
  hub.Start();
  hub.world.RunFor(0.6f);
  Rovanta::UIMgr& hud = hub.hud();
  // The test relies on sound and vibration both being on at first, as each tap only flips the
  // current state.
  ASSERT_TRUE(Rovanta::DataMgr::instance->GetIsAudio());
  EXPECT_EQ(hud.imgSound->sprite(), "Icons/SoundOn");
  hub.Tap("PanShow/PanTop/BtnSound");
  EXPECT_FALSE(Rovanta::DataMgr::instance->GetIsAudio());
  EXPECT_EQ(hud.imgSound->sprite(), "Icons/SoundOff");
  hub.Tap("PanShow/PanTop/BtnSound");
  EXPECT_TRUE(Rovanta::DataMgr::instance->GetIsAudio());

  ASSERT_TRUE(Rovanta::Haptics::GetIsVibrate());
  hub.Tap("PanShow/PanTop/BtnVibrate");
  EXPECT_FALSE(Rovanta::Haptics::GetIsVibrate());
  EXPECT_FALSE(Rovanta::Haptics::LightImpact()) << "the mini-games' pulses are held back";
  EXPECT_EQ(hud.imgVibrate->sprite(), "Icons/VibrationOff");

  // A new hub shows what was stored.
  hub.LoadHub();
  // Sound was switched twice and vibration once, so the new hub must show one on and one off. The
  // vibration icon is the telling one, since off is not the starting state.
  hub.world.Frame();
  EXPECT_EQ(hub.hud().imgVibrate->sprite(), "Icons/VibrationOff");
  EXPECT_EQ(hub.hud().imgSound->sprite(), "Icons/SoundOn");
}

TEST(HudCoinShop, PacksPayHoursOfTheIncomePerSecond) {
  // Every pack free at once, as in a development run (their pacing: reward_pack_paced.scn).
  struct Unlimited {
    Unlimited() { Rovanta::RewardPacer::unlimited = true; }
    // Resetting in the destructor also covers an ASSERT that leaves the test early, so later tests
    // get their pacing back.
    ~Unlimited() { Rovanta::RewardPacer::unlimited = false; }
  } unlimited;
  HudWorld hub;
  hub.Own({3});
  hub.Start();
  hub.world.RunFor(0.6f);
  const std::string perSecond = hub.driver().GetCarSecondProfit();
  // With no income every pack would pay 0 and the sums below would prove nothing; the owned car
  // provides it.
  ASSERT_NE(perSecond, "0");
  hub.Tap("PanShow/PanLeft/BtnCoinShop");
  ASSERT_TRUE(hub.ActiveAt("PanCoinShop"));
  std::string gold = hub.Gold();
  // The packs pay 5, 10 and 24 hours: 5 * 3600 = 18000, 10 * 3600 = 36000 and 24 * 3600 = 86400
  // seconds. The expected gold is carried from one pack to the next, so an error in one shows from
  // there on.
  for (auto [pack, seconds] : {std::pair{1, "18000"}, {2, "36000"}, {3, "86400"}}) {
    SCOPED_TRACE(pack);
    hub.Tap("PanCoinShop/ImageBg/BtnPack" + std::to_string(pack));
    gold = Rovanta::GoldStringUtil::NumberStringPlus(
        gold, Rovanta::GoldStringUtil::NumberStringMulti(perSecond, seconds));
    EXPECT_EQ(hub.Gold(), gold);
    EXPECT_EQ(hub.hud().txtGold->text(), Rovanta::GoldStringUtil::NormalizeGold(gold));
  }
  // There is no button to tap for this number, so the handler is called directly; the gold must
  // stay as it was.
  hub.At("PanCoinShop")->GetComponent<Rovanta::ShopCtrl>()->ButtonBuy(4);
  EXPECT_EQ(hub.Gold(), gold) << "no pack 4";
  hub.Tap("PanCoinShop/ImageBg/BtnClose");
  EXPECT_FALSE(hub.ActiveAt("PanCoinShop"));
}

TEST(HudPanels, TheHudButtonsOpenTheirPanels) {
  struct Case {
    const char* button;
    const char* panel;
  };
  const Case cases[] = {{"PanShow/PanBottom/BtnCarShop", "PanShop"},
                        {"PanShow/PanBottom/BtnTips", "PanProfit"},
                        {"PanShow/PanBottom/BtnOil", "PanOil"},
                        {"PanShow/PanBottom/BtnSpeed", "PanSpeed"},
                        {"PanShow/PanLeft/BtnRoulette", "PanRoulette"}};
  HudWorld hub;
  hub.Start();
  hub.world.RunFor(0.6f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::GameObject* panel = hub.At(c.panel);
    ASSERT_NE(panel, nullptr);
    // The panel has to be closed beforehand, otherwise finding it open after the tap would say
    // nothing about the button.
    EXPECT_FALSE(panel->activeSelf());
    hub.Tap(c.button);
    EXPECT_TRUE(panel->activeSelf());
    // Closed directly rather than by its own button, so that each case starts with this panel out
    // of the way of the next tap.
    panel->SetActive(false);
    hub.world.Frame();
  }
}
