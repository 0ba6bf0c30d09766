#pragma once
// The hub's roulette: a wheel of six sectors that a rewarded video pays to spin. It turns ten
// full times plus the drawn sector's angle, stops on it and grants its reward at once.

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "services/on_get_reward_handler.h"

namespace Rovanta {

class RouletteCtrl : public engine::Component {
 public:
  static constexpr int kSectorCount = 6;
  // Sector k stops at kSectorDegrees * k degrees of the wheel's local z rotation.
  static constexpr int kSectorDegrees = 360 / kSectorCount;
  // Seconds of income the four gold sectors (2 to 5) are worth.
  static constexpr std::array<int, 4> kGoldSeconds = {600, 1800, 3600, 7200};
  // Percent chance of sectors 0 to 5 (sum 100).
  static constexpr std::array<float, kSectorCount> randomValue = {25, 25, 30, 10, 8, 2};

  engine::Ref<engine::Transform> _dial;  // the wheel; it turns about its local z axis
  bool _isPause = true;                  // no spin runs
  int _last = 0;                         // degrees at which the wheel stopped last (sector * 60)
  int _cyclesNum = 10;                   // full turns per spin
  float _duration = 3;                   // seconds of a spin
  engine::Ref<engine::GameObject> m_EndEffect;  // shown when the wheel stops

  // Shows and hides the panel (the HUD's roulette button and the panel's close button).
  void Open();
  void Close();

  // The spin button: pays for a spin with a rewarded video (or spins at once in debug runs).
  void ButtonAds();
  // Reward handler of the ads bridge: any reward starts the spin.
  void VideoCallback(const std::string& param);
  // Draws a sector and turns the wheel onto it; the reward comes when the turn ends.
  void OnBtnStartRotateClick();
  // The sector of a number 0-99 under the weights of randomValue.
  static int GetRotResult(int rotNum);
  // Adds rewardTime seconds of the current income per second to the player's gold.
  void UpdateGold(int rewardTime);

  // The sector of the last finished spin.
  int lastSector() const { return _last / kSectorDegrees; }
  bool isTurning() const { return !_isPause; }

 private:
  void OnTurnEnd(int sector);
  void ApplyReward(int sector);

  OnGetRewardHandler::Token videoToken_ = 0;
  engine::Tween turn_;
};

}  // namespace Rovanta
