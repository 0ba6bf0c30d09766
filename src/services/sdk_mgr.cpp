#include "services/sdk_mgr.h"

#include "economy/data_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace Rovanta {

namespace {

// Ads removed. A mini-game scene started on its own has no DataMgr: the store answers then.
bool AdsRemoved() {
  if (DataMgr::instance) return DataMgr::instance->GetRemoveAd();
  return engine::SaveStore::Load<bool>(DataMgr::REMOVEAD, false);
}

}  // namespace

void SdkMgr::Awake() {
  if (instance && instance.get() != this) {
    engine::Log("SdkMgr: a bridge is live already; the copy on '{}' stays inert",
                gameObject()->name());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  StartSequence(ShowBanner());
}

engine::Sequence SdkMgr::ShowBanner() {
  co_await engine::WaitSeconds(1.f);
  ShowAd(AdType::Banner, "");
}

void SdkMgr::ShowAd(AdType adType, const std::string& param) {
  switch (adType) {
    case AdType::Video:
      adParam = param;
      ShowRewardedAd("0");
      return;
    case AdType::Interstitial:
      if (!AdsRemoved()) ShowRewardedAd("1");
      return;
    case AdType::Banner:
      if (!AdsRemoved()) ShowRewardedAd("2");
      return;
  }
  engine::Log("SdkMgr: no ad of type {}", static_cast<int>(adType));
}

void SdkMgr::RequestRewardedVideo(const std::string& adId, std::function<void()> onReward) {
  onGetReward.Clear();
  // A paid handler is emptied by the bridge, so the callback needs no token to remove itself.
  onGetReward.Add([adId, onReward = std::move(onReward)](const std::string& id) {
    if (id == adId && onReward) onReward();
  });
  ShowAd(AdType::Video, adId);
}

void SdkMgr::ShowRewardedAd(const std::string& param) {
  if (isPCNoAD && param == "0") {
    HandleShowResult("0");
    return;
  }
  // The ad network would be reached through the phone's Java bridge, which this platform does
  // not have: the request brings no answer.
  engine::Log("SdkMgr: no ad network attached; request \"{}\" dropped", param);
}

void SdkMgr::HandleShowResult(const std::string& result) {
  if (result == "0") {
    engine::Log("The ad was successfully shown.");
    onGetReward.InvokeAndClear(adParam);
  } else if (result == "1") {
    engine::Log("The ad failed to be shown.");
    onGetReward.Clear();
  }
}

void SdkMgr::GetReward() { onGetReward.InvokeAndClear(adParam); }

bool SdkMgr::ShowRewardedVideo(const std::string& adId,
                               std::function<void(const std::string&)> onReward) {
  SdkMgr* ads = instance;
  if (!ads) return false;
  ads->onGetReward.Clear();
  ads->onGetReward.Add(std::move(onReward));
  ads->ShowAd(AdType::Video, adId);
  return true;
}

}  // namespace Rovanta
