// The two rewarded-video boosts of the HUD: the double-income button through its three looks
// (offered, running, resting) and back, and the super-roadster button.

#include <gtest/gtest.h>

#include "economy/event_mgr.h"
#include "engine/ui/button.h"
#include "hub_ui/hud_world.h"
#include "services/sdk_mgr.h"

using hudtest::HudWorld;

namespace {

constexpr const char* kBuffButton = "PanShow/PanLeft/BtnCoinBuff";
// Taps go to this child image because it carries the Button component, as ExpectLook's check of
// imgBuffBg shows.
constexpr const char* kBuffBg = "PanShow/PanLeft/BtnCoinBuff/ImgBuffBg";

enum class Look { Offered, Running, Resting };

// Resting is checked by the button's own active flag alone and returns early, since the sprite and
// the children do not matter on a hidden button. Offered and Running are exact opposites in the
// four checks that follow.
void ExpectLook(HudWorld& hub, Look look) {
  Rovanta::UIMgr& hud = hub.hud();
  if (look == Look::Resting) {
    EXPECT_FALSE(hud.coinBuffBtnObj->activeSelf());
    return;
  }
  const bool running = look == Look::Running;
  EXPECT_TRUE(hud.coinBuffBtnObj->activeSelf());
  EXPECT_EQ(hud.imgBuffBg->GetComponent<engine::Button>()->interactable(), !running);
  EXPECT_EQ(hud.imgBuffBg->sprite(), running ? hud.sBuffBgSprite : hud.cBuffBgSprite);
  EXPECT_EQ(hud.buffVideoImg->activeSelf(), !running);
  EXPECT_EQ(hud.txtCoinBuff->gameObject()->activeSelf(), running);
}

}  // namespace

TEST(HudCoinBuff, OfferedThenRunningThenRestingThenOfferedAgain) {
  HudWorld hub;
  hub.Start();
  ASSERT_NE(hub.hud().cBuffBgSprite, hub.hud().sBuffBgSprite);
  ExpectLook(hub, Look::Offered);

  hub.Tap(kBuffBg);  // the ads bridge grants the video at once
  ExpectLook(hub, Look::Running);
  EXPECT_TRUE(hub.driver().IsOpenCoinBuff);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":120");
  // The extra 0.01 s puts the check just past a tick rather than on it: 120 drops to 119 here, and
  // after 60 s more, 61 ticks in, the label reads 59.
  hub.world.RunFor(1.01f);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":119");
  hub.world.RunFor(60.f);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":59");
  hub.Tap(kBuffBg);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":59") << "a running boost cannot be bought again";

  hub.driver().coinBuffTime = 2;  // shorten the rest of the run
  // The label reaches ":0" while the boost still counts as running. The change to Resting comes
  // only with the next tick, hence the further 1.05 s below.
  ASSERT_TRUE(hub.RunUntil([&] { return hub.hud().txtCoinBuff->text() == ":0"; }, 3.f));
  ExpectLook(hub, Look::Running);
  hub.world.RunFor(1.05f);
  ExpectLook(hub, Look::Resting);
  EXPECT_TRUE(hub.driver().IsBuffHideCountTime);
  EXPECT_FALSE(hub.hud().buffVideoImg->activeInHierarchy());

  hub.driver().coinBuffHideTime = 0.5f;
  hub.world.RunFor(0.6f);
  ExpectLook(hub, Look::Offered);
  EXPECT_FALSE(hub.driver().IsBuffHideCountTime);
}

TEST(HudCoinBuff, TheCountdownNeverShowsANegativeNumber) {
  HudWorld hub;
  hub.Start();
  // The event is raised by hand, so the label's own clamping is tested without the driver: -1 and
  // -30 both print as ":0". The first pair fixes the element type that the bare braces convert to.
  for (auto [time, text] : {std::pair{59, ":59"}, {1, ":1"}, {0, ":0"}, {-1, ":0"}, {-30, ":0"}}) {
    Rovanta::EventMgr::instance->CoinBuffTimeEvent.Invoke(time);
    EXPECT_EQ(hub.hud().txtCoinBuff->text(), text) << time;
  }
}

TEST(HudCoinBuff, AReloadedHubRestoresTheLookFromTheDriver) {
  HudWorld hub;
  hub.Start();
  hub.Tap(kBuffBg);
  hub.LoadHub();  // back from a mini-game while the boost runs
  hub.world.Frame();
  ExpectLook(hub, Look::Running);

  // Setting the two driver flags directly stands for a boost that ran out, without waiting through
  // its 120 s.
  hub.driver().IsOpenCoinBuff = false;
  hub.driver().IsBuffHideCountTime = true;
  hub.LoadHub();
  hub.world.Frame();
  ExpectLook(hub, Look::Resting);
  // ExpectLook skips the sprite for a resting button, so it is checked here: the background must
  // already be the offered one for when the button returns.
  EXPECT_EQ(hub.hud().imgBuffBg->sprite(), hub.hud().cBuffBgSprite);
}

TEST(HudSuperRoadster, TheVideoHidesTheButtonAndStartsTheRoadster) {
  HudWorld hub;
  hub.Start();
  ASSERT_TRUE(hub.ActiveAt("PanShow/PanLeft/BtnSuperRoadster"));
  // A round other than 0 makes the reset to 0 visible after the tap.
  hub.driver().SuperRoadsterRound = 4;
  hub.Tap("PanShow/PanLeft/BtnSuperRoadster");
  EXPECT_FALSE(hub.ActiveAt("PanShow/PanLeft/BtnSuperRoadster"));
  EXPECT_TRUE(hub.driver().IsOpenSuperRoadster);
  EXPECT_EQ(hub.driver().SuperRoadsterRound, 0);
  EXPECT_FALSE(Rovanta::SdkMgr::instance->onGetReward.IsSet()) << "the handler removed itself";
  hub.hud().SetBtnSuperRoadsterShow(true);
  EXPECT_TRUE(hub.ActiveAt("PanShow/PanLeft/BtnSuperRoadster"));
}

TEST(HudCoinBuff, AVideoForAnotherScreenChangesNothing) {
  HudWorld hub;
  hub.Start();
  // The callback gets a tag that belongs to neither boost, so it must leave both driver flags off.
  hub.hud().VideoCallback("OfflineAD");
  ExpectLook(hub, Look::Offered);
  EXPECT_FALSE(hub.driver().IsOpenCoinBuff);
  EXPECT_FALSE(hub.driver().IsOpenSuperRoadster);
}
