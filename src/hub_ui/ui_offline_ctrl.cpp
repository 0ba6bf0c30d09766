#include "hub_ui/ui_offline_ctrl.h"

#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/sdk_mgr.h"
#include "services/sound_manager.h"

namespace Rovanta {

void UIOfflineCtrl::Init(const std::string& gold) {
  offlineGold = gold;
  paid_ = false;
  if (txtGold) txtGold->SetText(GoldStringUtil::NormalizeGold(offlineGold));
}

void UIOfflineCtrl::OnBtnReceiveClick() { ReceiveOfflineGold(false); }

void UIOfflineCtrl::OnBtnAdDoubleClick() {
  SdkMgr* sdk = SdkMgr::instance.get();
  if (!sdk) {
    engine::LogWarning(
        "UIOfflineCtrl: no ads bridge; the doubled offline gold cannot be asked for");
    return;
  }
  sdk->onGetReward.Clear();
  videoToken_ =
      sdk->onGetReward.Add([self = engine::Ref<UIOfflineCtrl>(this)](const std::string& id) {
        if (self) self->VideoCallback(id);
      });
  sdk->ShowAd(AdType::Video, SdkMgr::kOfflineAD);
}

void UIOfflineCtrl::VideoCallback(const std::string& param) {
  if (param == SdkMgr::kOfflineAD) ReceiveOfflineGold(true);
  DropVideoCallback();
}

void UIOfflineCtrl::DropVideoCallback() {
  if (SdkMgr* sdk = SdkMgr::instance.get()) sdk->onGetReward.Remove(videoToken_);
  videoToken_ = 0;
}

void UIOfflineCtrl::ReceiveOfflineGold(bool isDouble) {
  // The take button, a video that pays late, or a second tap in the same frame must never pay
  // the same absence twice.
  if (paid_) {
    engine::Log("UIOfflineCtrl: the offline gold was paid already");
    return;
  }
  paid_ = true;
  // After a plain take a video still pending must not pay the doubled amount on top.
  DropVideoCallback();
  if (isDouble) offlineGold = GoldStringUtil::NumberStringMulti(offlineGold, "2");
  if (DataMgr::instance) {
    // Paid together with clearing the stored settlement: never lost, never paid twice.
    DataMgr::instance->PayOfflinePending(offlineGold);
  } else {
    engine::LogWarning("UIOfflineCtrl: no player data; {} offline gold is lost", offlineGold);
  }
  if (EventMgr::instance) EventMgr::instance->UpdateGoldEvent.Invoke(true);
  SoundManager::Play(GameSoundType::CollectCoin);
  gameObject()->SetActive(false);
}

}  // namespace Rovanta
