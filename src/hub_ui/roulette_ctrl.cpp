/*
 * Runs a reward wheel from tap to payout: the tap passes the turning and pacing checks, a video is
 * requested, its reward callback starts the offer's rest and the turn, and the end of the turn
 * pays. The sector is drawn before the wheel moves, so the animation only carries the dial to a
 * result already fixed. The angle kept from the last stop is the base of the next turn.
 */
#include "hub_ui/roulette_ctrl.h"

#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/reward_pacer.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "engine/tween/transform_tweens.h"
#include "hub/game_mgr.h"
#include "hub/project_mgr.h"
#include "services/sdk_mgr.h"
#include "services/sound_manager.h"

namespace Rovanta {

void RouletteCtrl::Open() { gameObject()->SetActive(true); }

void RouletteCtrl::Close() { gameObject()->SetActive(false); }

void RouletteCtrl::ButtonAds() {
  // One spin at a time: a tap while the wheel turns would draw a second sector, turn the wheel
  // past the first and pay both; it must not even ask for a video.
  if (isTurning()) {
    engine::Log("RouletteCtrl: spin ignored, the wheel still turns");
    return;
  }
  if (!RewardPacer::IsReady(RewardOffer::Spin)) {
    engine::Log("RouletteCtrl: the free spin rests for {} s more",
                RewardPacer::SecondsLeft(RewardOffer::Spin));
    return;
  }
  if (m_EndEffect) m_EndEffect->SetActive(false);
  // Debug spins skip the video and the pacer's Take, so they start no rest; the two checks above
  // still hold for them.
  if (GameMgr::IsGameDebug) {
    OnBtnStartRotateClick();
    return;
  }
  SdkMgr* sdk = SdkMgr::instance.get();
  if (!sdk) {
    engine::LogWarning("RouletteCtrl: no ads bridge; the spin cannot be paid");
    return;
  }
  // A handler left by an earlier request that never paid would otherwise fire as well, and one
  // reward would call VideoCallback twice.
  sdk->onGetReward.Clear();
  videoToken_ =
      sdk->onGetReward.Add([self = engine::Ref<RouletteCtrl>(this)](const std::string& id) {
        if (self) self->VideoCallback(id);
      });
  sdk->ShowAd(AdType::Video, "");
}

void RouletteCtrl::VideoCallback(const std::string& param) {
  if (SdkMgr* sdk = SdkMgr::instance.get()) sdk->onGetReward.Remove(videoToken_);
  videoToken_ = 0;
  RewardPacer::Take(RewardOffer::Spin);
  OnBtnStartRotateClick();
}

// Walks the running sum of the weights until it exceeds rotNum. If the first two weights were 10
// and 20, a rotNum of 10 is not below 10 but is below 30, giving sector 1. The last sector takes
// whatever remains, so its own weight is not read here.
int RouletteCtrl::GetRotResult(int rotNum) {
  float bound = 0;
  for (int sector = 0; sector < kSectorCount - 1; ++sector) {
    bound += randomValue[static_cast<size_t>(sector)];
    if (static_cast<float>(rotNum) < bound) return sector;
  }
  return kSectorCount - 1;
}

void RouletteCtrl::OnBtnStartRotateClick() {
  // Checked again because the reward arrives some time after the tap that ButtonAds checked.
  if (isTurning()) {
    engine::Log("RouletteCtrl: spin ignored, the wheel still turns");
    return;
  }
  if (!_dial) {
    engine::LogWarning("RouletteCtrl: no wheel to turn");
    return;
  }
  const int rotNum = engine::Random::Range(0, 100);
  const int sector = GetRotResult(rotNum);
  // Each turn adds the difference to the last stop, so the wheel ends at the sector's angle
  // whatever it showed before.
  const int target = _cyclesNum * 360 + kSectorDegrees * sector;
  // From sector 3 to sector 1 this is _cyclesNum full circles less two sector angles.
  const int added = target - _last;
  engine::Log("RouletteCtrl: turning {} degrees, rotNum {}", added, rotNum);
  _isPause = false;
  SoundManager::Play(GameSoundType::ShowSelect);
  turn_ = engine::DORotateRelative(_dial, engine::Vector3(0.f, 0.f, 1.f), static_cast<float>(added),
                                   _duration)
              .SetEase(engine::Ease::OutQuad)
              .SetLink(this)
              .OnComplete([self = engine::Ref<RouletteCtrl>(this), sector] {
                if (self) self->OnTurnEnd(sector);
              });
}

void RouletteCtrl::OnTurnEnd(int sector) {
  _isPause = true;
  if (m_EndEffect) m_EndEffect->SetActive(true);
  // The full circles are left out, as they do not change where the dial rests.
  _last = kSectorDegrees * sector;
  SoundManager::Play(GameSoundType::GachaReward);
  ApplyReward(sector);
}

// A boost sector without a driver breaks out to the warning at the end; every paid sector returns
// before it.
void RouletteCtrl::ApplyReward(int sector) {
  ProjectMgr* driver = ProjectMgr::instance.get();
  switch (sector) {
    case 0:
      if (!driver) break;
      driver->CarSpeedAddDouble();
      // The cars on the road take their boosted speed at once.
      if (GameMgr::instance) GameMgr::instance->UpgradeSpeedALL();
      return;
    case 1:
      if (!driver) break;
      driver->IsOpenOilBuff = true;
      // Winning again adds to the stored time rather than restarting it.
      driver->oilBuffTime += ProjectMgr::kBoostSeconds;
      return;
    default:
      // Sectors 0 and 1 are boosts, so the gold table starts at sector 2: sector 3 reads entry 1.
      UpdateGold(kGoldSeconds[static_cast<size_t>(sector - 2)]);
      return;
  }
  engine::LogWarning("RouletteCtrl: no app driver for the boost of sector {}", sector);
}

// Pays rewardTime seconds of the current income: 50 per second for 600 seconds gives 30000.
// Without a driver the income counts as "0".
void RouletteCtrl::UpdateGold(int rewardTime) {
  const std::string perSecond =
      ProjectMgr::instance ? ProjectMgr::instance->GetCarSecondProfit() : "0";
  const std::string gold = GoldStringUtil::NumberStringMulti(perSecond, std::to_string(rewardTime));
  if (DataMgr::instance) {
    DataMgr::instance->SetGold(gold, false);
  } else {
    engine::LogWarning("RouletteCtrl: no player data; {} gold is lost", gold);
  }
  if (EventMgr::instance) EventMgr::instance->UpdateGoldEvent.Invoke(true);
}

}  // namespace Rovanta
