// The ads bridge: rewarded videos paid at once through the one reward handler while the
// development switch is set, nothing paid without an ad network, banners and interstitials
// held back once ads are removed, and one live bridge across scene loads.

#include "services/sdk_mgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "services_world.h"

using Rovanta::AdType;
using Rovanta::SdkMgr;
using servicestest::LogCapture;
using servicestest::ServicesWorld;

namespace {

SdkMgr* MakeBridge(const char* name = "SdkMgr") {
  return engine::GameObject::Create(name)->AddComponent<SdkMgr>();
}

// What every asking screen does: clear the handler, add its own callback (which checks the id
// and removes itself), ask for the video. Each payment is written into `paid`.
void AskForVideo(SdkMgr& sdk, const std::string& id, std::vector<std::string>* paid) {
  sdk.onGetReward.Clear();
  auto token = std::make_shared<Rovanta::OnGetRewardHandler::Token>();
  *token = sdk.onGetReward.Add([&sdk, id, paid, token](const std::string& got) {
    if (got != id) return;
    sdk.onGetReward.Remove(*token);
    paid->push_back(id);
  });
  sdk.ShowAd(AdType::Video, id);
}

}  // namespace

TEST(SdkMgrRewardedVideo, EveryAskingScreenIsPaidWithItsIdBeforeShowAdReturns) {
  ServicesWorld w;
  SdkMgr* sdk = MakeBridge();
  for (const std::string& id : {SdkMgr::kCoinBuffAD, SdkMgr::kSuperRoadsterAD, SdkMgr::kOfflineAD,
                                SdkMgr::kResultAD, SdkMgr::kReviveAD, std::string()}) {
    SCOPED_TRACE("ad id \"" + id + "\"");
    std::vector<std::string> paid;
    AskForVideo(*sdk, id, &paid);
    EXPECT_EQ(paid, std::vector<std::string>{id});
    EXPECT_FALSE(sdk->onGetReward.IsSet());
    EXPECT_EQ(sdk->adParam, id);
  }
}

TEST(SdkMgrRewardedVideo, WithoutTheSwitchNothingIsPaidAndTheNextCallerReplacesTheHandler) {
  ServicesWorld w;
  LogCapture log;
  SdkMgr* sdk = MakeBridge();
  sdk->isPCNoAD = false;

  std::vector<std::string> paid;
  AskForVideo(*sdk, SdkMgr::kOfflineAD, &paid);
  w.world.RunFor(2.f);
  EXPECT_TRUE(paid.empty());
  EXPECT_TRUE(sdk->onGetReward.IsSet()) << "an unanswered request leaves the handler set";
  EXPECT_TRUE(log.Contains("no ad network attached; request \"0\" dropped"));

  // The next screen clears the old callback before adding its own: only it is paid.
  sdk->isPCNoAD = true;
  AskForVideo(*sdk, SdkMgr::kResultAD, &paid);
  EXPECT_EQ(paid, std::vector<std::string>{SdkMgr::kResultAD});

  // The same through the one-call form.
  int rewards = 0;
  sdk->isPCNoAD = false;
  sdk->RequestRewardedVideo(SdkMgr::kReviveAD, [&] { ++rewards; });
  sdk->isPCNoAD = true;
  sdk->RequestRewardedVideo(SdkMgr::kCoinBuffAD, [&] { rewards += 10; });
  EXPECT_EQ(rewards, 10);
  EXPECT_FALSE(sdk->onGetReward.IsSet());
}

TEST(SdkMgrRewardedVideo, APaidCallbackMayAskForTheNextVideo) {
  // The roulette asks for another spin from inside its reward: every request is paid once.
  ServicesWorld w;
  SdkMgr* sdk = MakeBridge();
  int spins = 0;
  std::function<void()> spin = [&] {
    if (++spins < 3) sdk->RequestRewardedVideo("", spin);
  };
  sdk->RequestRewardedVideo("", spin);
  EXPECT_EQ(spins, 3);
  EXPECT_FALSE(sdk->onGetReward.IsSet());

  // Asked again from inside the reward while no network answers: that request stays pending.
  int later = 0;
  sdk->RequestRewardedVideo(SdkMgr::kResultAD, [&] {
    sdk->isPCNoAD = false;
    sdk->RequestRewardedVideo(SdkMgr::kReviveAD, [&] { ++later; });
  });
  EXPECT_TRUE(sdk->onGetReward.IsSet());
  sdk->HandleShowResult("0");
  EXPECT_EQ(later, 1);
}

TEST(SdkMgrAnswers, TheNetworksAnswerPaysFailsOrIsIgnored) {
  struct Case {
    const char* result;
    bool paid;
    bool handlerLeft;
    const char* logLine;
  };
  const Case cases[] = {
      {"0", true, false, "The ad was successfully shown."},
      {"1", false, false, "The ad failed to be shown."},
      {"2", false, true, nullptr},
      {"", false, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("result \"") + c.result + "\"");
    ServicesWorld w;
    LogCapture log;
    SdkMgr* sdk = MakeBridge();
    sdk->isPCNoAD = false;
    std::vector<std::string> paid;
    AskForVideo(*sdk, SdkMgr::kCoinBuffAD, &paid);
    sdk->HandleShowResult(c.result);
    EXPECT_EQ(!paid.empty(), c.paid);
    EXPECT_EQ(sdk->onGetReward.IsSet(), c.handlerLeft);
    if (c.logLine) {
      EXPECT_EQ(log.Count(c.logLine), 1);
    }
  }
}

TEST(SdkMgrAnswers, GetRewardPaysTheVideoBeingShownOnce) {
  ServicesWorld w;
  SdkMgr* sdk = MakeBridge();
  sdk->isPCNoAD = false;
  std::vector<std::string> paid;
  AskForVideo(*sdk, SdkMgr::kSuperRoadsterAD, &paid);
  sdk->GetReward();
  sdk->GetReward();
  EXPECT_EQ(paid, std::vector<std::string>{SdkMgr::kSuperRoadsterAD});
  EXPECT_FALSE(sdk->onGetReward.IsSet());
}

TEST(SdkMgrBannersAndInterstitials, AreRequestedOnlyWhileAdsAreNotRemoved) {
  struct Case {
    AdType type;
    bool removeAd;
    const char* request;  // handed to the network, or nullptr
  };
  const Case cases[] = {
      {AdType::Banner, false, "\"2\""},
      {AdType::Interstitial, false, "\"1\""},
      {AdType::Banner, true, nullptr},
      {AdType::Interstitial, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "type " << static_cast<int>(c.type) << " removeAd " << c.removeAd);
    ServicesWorld w;
    if (c.removeAd) Rovanta::DataMgr::instance->SetRemoveAd();
    SdkMgr* sdk = MakeBridge();
    LogCapture log;
    sdk->ShowAd(c.type, "");
    EXPECT_EQ(log.Count("request"), c.request ? 1 : 0);
    if (c.request) {
      EXPECT_TRUE(log.Contains(c.request));
    }

    // Rewarded videos still go through.
    std::vector<std::string> paid;
    AskForVideo(*sdk, SdkMgr::kReviveAD, &paid);
    EXPECT_EQ(paid.size(), 1u);
  }
}

TEST(SdkMgrStartUp, AsksForTheBannerOneSecondAfterStart) {
  ServicesWorld w;
  LogCapture log;
  MakeBridge();
  w.world.RunFor(0.9f);
  EXPECT_FALSE(log.Contains("request \"2\""));
  w.world.RunFor(0.2f);
  EXPECT_EQ(log.Count("request \"2\""), 1);
}

TEST(SdkMgrStartUp, TheFirstBridgeLivesOnAndALaterCopyStaysInert) {
  ServicesWorld w;
  engine::SceneManager::Register(0, "Main", [](engine::SceneBuild&) { MakeBridge(); });
  engine::SceneManager::Register(1, "Other", [](engine::SceneBuild&) {});
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate(0));
  w.world.RunFor(1.5f);  // past the first bridge's banner
  engine::Ref<SdkMgr> first = SdkMgr::instance;
  ASSERT_TRUE(first);

  engine::SceneManager::LoadScene(1);
  w.world.Frames(2);
  EXPECT_EQ(SdkMgr::instance.get(), first.get()) << "the bridge survives a scene change";

  // The first scene again brings a second bridge: it stays inert, banner included.
  LogCapture log;
  engine::SceneManager::LoadScene(0);
  w.world.Frames(2);
  EXPECT_EQ(SdkMgr::instance.get(), first.get());
  EXPECT_EQ(engine::FindObjectsOfType<SdkMgr>().size(), 2u);
  w.world.RunFor(1.5f);
  EXPECT_EQ(log.Count("request \"2\""), 0) << "the copy asks for no banner of its own";
}
