// The two rewarded-video boosts of the HUD: the double-income button through its three looks
// (offered, running, resting) and back, and the super-roadster button. Both stay in their
// places in the left column while they rest, counting down to their next free offer.

#include <gtest/gtest.h>

#include "economy/event_mgr.h"
#include "economy/reward_pacer.h"
#include "engine/time/clock.h"
#include "hub_ui/reward_countdown.h"
#include "engine/ui/button.h"
#include "hub_ui/hud_world.h"
#include "services/sdk_mgr.h"

using hudtest::HudWorld;

namespace {

constexpr const char* kBuffButton = "PanShow/PanLeft/BtnCoinBuff";
// Taps aim at this child, the background image, whose Button ExpectLook also checks for being
// tappable.
constexpr const char* kBuffBg = "PanShow/PanLeft/BtnCoinBuff/ImgBuffBg";

enum class Look { Offered, Running, Resting };

// Checks one look through every part that tells it apart. Offered and Resting share a background
// sprite, so they differ by the video icon, the tappable state and the wait label; only Running
// swaps the sprite and shows the boost's own countdown.
void ExpectLook(HudWorld& hub, Look look) {
  Rovanta::UIMgr& hud = hub.hud();
  const bool running = look == Look::Running;
  const bool offered = look == Look::Offered;
  EXPECT_TRUE(hud.coinBuffBtnObj->activeSelf()) << "no hole in the column";
  EXPECT_EQ(hud.imgBuffBg->GetComponent<engine::Button>()->interactable(), offered);
  EXPECT_EQ(hud.imgBuffBg->sprite(), running ? hud.sBuffBgSprite : hud.cBuffBgSprite);
  EXPECT_EQ(hud.buffVideoImg->activeSelf(), offered);
  EXPECT_EQ(hud.txtCoinBuff->gameObject()->activeSelf(), running);
  engine::GameObject* wait = hub.At("PanShow/PanLeft/BtnCoinBuff/ImgBuffBg/TxtWait");
  // A failed ASSERT leaves this helper only; the calling test goes on.
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->activeSelf(), look == Look::Resting);
  if (look == Look::Resting) {
    // The expected text is worked out from the seconds left at this moment, so the label has to be
    // up to date with the clock when the look is checked.
    EXPECT_EQ(wait->GetComponent<engine::Text>()->text(),
              Rovanta::RewardCountdown::WaitText(
                  Rovanta::RewardPacer::SecondsLeft(Rovanta::RewardOffer::CoinBuff)));
  }
}

}  // namespace

TEST(HudCoinBuff, OfferedThenRunningThenRestingThenOfferedAgain) {
  HudWorld hub;
  hub.Start();
  // If both sprites were the same, the sprite check in ExpectLook could not tell a running boost
  // from the other looks.
  ASSERT_NE(hub.hud().cBuffBgSprite, hub.hud().sBuffBgSprite);
  ExpectLook(hub, Look::Offered);

  hub.Tap(kBuffBg);  // the ads bridge grants the video at once
  ExpectLook(hub, Look::Running);
  EXPECT_TRUE(hub.driver().IsOpenCoinBuff);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":120");
  // Slightly more than a second, so that exactly one tick falls inside: 120 becomes 119, and the
  // 60 seconds after it give 59.
  hub.world.RunFor(1.01f);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":119");
  hub.world.RunFor(60.f);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":59");
  hub.Tap(kBuffBg);
  EXPECT_EQ(hub.hud().txtCoinBuff->text(), ":59") << "a running boost cannot be bought again";

  hub.driver().coinBuffTime = 2;  // shorten the rest of the run
  ASSERT_TRUE(hub.RunUntil([&] { return hub.hud().txtCoinBuff->text() == ":0"; }, 3.f));
  // At ":0" the boost still counts as running; it takes one more tick, covered by the 1.05 s
  // below, to end it.
  ExpectLook(hub, Look::Running);
  hub.world.RunFor(1.05f);
  ExpectLook(hub, Look::Resting);
  EXPECT_TRUE(hub.driver().IsBuffHideCountTime);
  EXPECT_FALSE(hub.hud().buffVideoImg->activeInHierarchy());

  // Two separate waits follow a run: the driver's short one, cut to half a second here, and the
  // offer's cooldown in RewardPacer. The end of the first must not bring the offer back.
  hub.driver().coinBuffHideTime = 0.5f;
  hub.world.RunFor(0.6f);
  EXPECT_FALSE(hub.driver().IsBuffHideCountTime);
  // The offer rests on for its cooldown, counted from the video.
  ExpectLook(hub, Look::Resting);
  hub.Tap(kBuffBg);
  EXPECT_FALSE(hub.driver().IsOpenCoinBuff) << "a resting offer takes no tap";
  // Moves the clock by exactly the time left instead of running frames through the cooldown. The
  // frame after it lets the HUD pick up the change.
  engine::Clock::AddOffsetSeconds(Rovanta::RewardPacer::SecondsLeft(Rovanta::RewardOffer::CoinBuff));
  hub.world.Frame();
  ExpectLook(hub, Look::Offered);
}

TEST(HudCoinBuff, TheCountdownNeverShowsANegativeNumber) {
  HudWorld hub;
  hub.Start();
  // The event is raised directly, without the driver, so values below zero reach the HUD too: -30
  // has to read ":0".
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

  // The end of the run is set by hand in the driver's flags. The cooldown begun by the tap above
  // is still going, so the Resting look has seconds to show.
  hub.driver().IsOpenCoinBuff = false;
  hub.driver().IsBuffHideCountTime = true;
  hub.LoadHub();
  hub.world.Frame();
  ExpectLook(hub, Look::Resting);
  EXPECT_EQ(hub.hud().imgBuffBg->sprite(), hub.hud().cBuffBgSprite);
}

TEST(HudSuperRoadster, TheButtonKeepsItsPlaceShowsTheLapsLeftThenRests) {
  using Rovanta::RewardOffer;
  using Rovanta::RewardPacer;
  constexpr const char* kTurbo = "PanShow/PanLeft/BtnSuperRoadster";
  HudWorld hub;
  hub.Start();
  engine::GameObject* turbo = hub.At(kTurbo);
  auto text = [&] { return hub.At("PanShow/PanLeft/BtnSuperRoadster/TxtWait")->GetComponent<engine::Text>(); };
  auto tappable = [&] { return turbo->GetComponent<engine::Button>()->interactable(); };
  ASSERT_TRUE(hub.ActiveAt(kTurbo));
  EXPECT_TRUE(tappable());
  // A leftover count, so that the reset to 0 by the new boost can be seen.
  hub.driver().SuperRoadsterRound = 4;
  hub.Tap(kTurbo);
  EXPECT_TRUE(hub.driver().IsOpenSuperRoadster);
  EXPECT_EQ(hub.driver().SuperRoadsterRound, 0);
  EXPECT_FALSE(Rovanta::SdkMgr::instance->onGetReward.IsSet()) << "the handler removed itself";
  hub.world.Frame();
  EXPECT_TRUE(hub.ActiveAt(kTurbo)) << "no hole in the column";
  EXPECT_FALSE(tappable());
  EXPECT_EQ(text()->text(), "x10: 6 laps");
  // The label shows 6 minus the rounds driven: 0 gave "6 laps", and 5 gives "1 lap", in the
  // singular.
  hub.driver().SuperRoadsterRound = 5;
  hub.world.Frame();
  EXPECT_EQ(text()->text(), "x10: 1 lap");

  // Over: the button rests for the rest of its cooldown, then is offered again.
  hub.driver().CloseSuperRoadster();
  hub.world.Frame();
  EXPECT_FALSE(tappable());
  EXPECT_EQ(text()->text(),
            Rovanta::RewardCountdown::WaitText(RewardPacer::SecondsLeft(RewardOffer::SuperRoadster)));
  hub.Tap(kTurbo);
  EXPECT_FALSE(hub.driver().IsOpenSuperRoadster);
  engine::Clock::AddOffsetSeconds(RewardPacer::SecondsLeft(RewardOffer::SuperRoadster));
  hub.world.Frame();
  EXPECT_TRUE(tappable());
  EXPECT_FALSE(text()->gameObject()->activeSelf());
}

TEST(HudCoinBuff, AVideoForAnotherScreenChangesNothing) {
  HudWorld hub;
  hub.Start();
  // The callback is called directly with another offer's tag, so neither boost may start.
  hub.hud().VideoCallback("OfflineAD");
  ExpectLook(hub, Look::Offered);
  EXPECT_FALSE(hub.driver().IsOpenCoinBuff);
  EXPECT_FALSE(hub.driver().IsOpenSuperRoadster);
}
