#pragma once
// The ads bridge: every rewarded video, banner and interstitial goes through ShowAd, and the
// screen that asked for a video is paid through the one reward handler. No ad network is
// attached: with isPCNoAD set every rewarded video is granted at once.

#include <functional>
#include <map>
#include <string>

#include "engine/core/component.h"
#include "services/ad_type.h"
#include "services/on_get_reward_handler.h"

namespace Rovanta {

class SdkMgr : public engine::Component {
 public:
  // Ad ids of the asking screens; the id comes back unchanged to the reward handler. The
  // roulette asks with an empty id.
  static inline const std::string kCoinBuffAD = "CoinBuffAD";
  static inline const std::string kSuperRoadsterAD = "SuperRoadsterAD";
  static inline const std::string kOfflineAD = "OfflineAD";
  static inline const std::string kResultAD = "ResultAD";
  static inline const std::string kReviveAD = "ReviveAD";

  // The one live bridge (the first one started).
  static inline engine::Ref<SdkMgr> instance;

  // Who is paid when a rewarded video succeeds. Callers clear it, add their own callback, then
  // call ShowAd(Video, id); the callback checks the id and removes itself.
  OnGetRewardHandler onGetReward;
  bool IsAfterVideo = false;
  float LastInterstitialAdTime = 0;
  // Id of the rewarded video being shown.
  std::string adParam;
  // Minimum seconds between interstitials (nothing asks for one).
  float interstitialAdSpace = 60;
  // Development switch: grant rewarded videos at once without an ad.
  bool isPCNoAD = true;
  std::string channelType = "Google";

  void Awake() override;

  // The one entry for all ads. A banner or interstitial is not requested once ads are removed.
  void ShowAd(AdType adType, const std::string& param);
  // The three steps every asking screen takes, in one call: clear the handler, add a callback
  // that runs onReward when the video `adId` pays, ask for the video.
  void RequestRewardedVideo(const std::string& adId, std::function<void()> onReward);
  // The same on the live bridge, with the granted id handed to `onReward` (once); false when no
  // bridge is up, and nothing will answer.
  static bool ShowRewardedVideo(const std::string& adId, std::function<void(const std::string&)> onReward);

  // Hands a request to the ad network: "0" rewarded video, "1" interstitial, "2" banner.
  void ShowRewardedAd(const std::string& param);
  // The ad network's answer: "0" shown and rewarded, "1" failed; anything else is ignored.
  void HandleShowResult(const std::string& result);
  // Pays the reward handler with adParam and clears it (for a network that reports only
  // success).
  void GetReward();

  // Hooks of the phone's ad and analytics bridges; they carry nothing on this platform.
  void JavaShowAd() {}
  void DestoryBanner() {}
  void SendCustomEvents(const std::string& actionId,
                        const std::map<std::string, std::string>& parameters) {}
  void DebugToShowToast(const std::string& showParam) {}

 private:
  engine::Sequence ShowBanner();
};

}  // namespace Rovanta
