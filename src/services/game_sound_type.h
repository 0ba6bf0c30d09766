#pragma once
// Every sound of the mini-game scenes, by number; SoundManager plays them by type.

namespace Rovanta {

enum class GameSoundType {
  ScreenWin = 0,
  ScreenFail = 1,
  CatchCoin = 2,
  CollectCoin = 3,
  PurchaseOk = 4,
  ShowPanel = 5,
  ShowSelect = 6,
  ButtonWrong = 7,
  ButtonClick = 8,
  GachaReward = 9,
  Cheer = 10,
  CarCrash = 11,
  GetOnPassenger = 12,
  GetOffPassenger = 13,
  NewPassenger = 14,
  Arrive = 15,
  EnemyCarBlow = 16,
};

inline constexpr int kGameSoundTypeCount = 17;

}  // namespace Rovanta
