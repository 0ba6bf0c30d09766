#pragma once
// The app driver: the one object that lives for the whole app run. It creates the app-wide
// services, runs the hub's timed boosts, keeps the activity time and turns time away into
// offline income, estimates the income per second, and moves the mini-game rotation.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/pop_up_type.h"

namespace Rovanta {

class ProjectMgr : public engine::Component {
 public:
  // Start-line passes (of all cars together) the super roadster runs for.
  static constexpr int kSuperRoadsterPasses = 6;
  // Seconds one start of the double-speed or full-oil boost adds.
  static constexpr float kBoostSeconds = 300;
  // Seconds between two saves of the activity time.
  static constexpr float kActivitySaveInterval = 60;
  // Real seconds between two tries to save changes the stores did not take.
  static constexpr float kUnsavedRetryInterval = 5;
  // Offline time is paid for whole minutes, at most this many.
  static constexpr int kMaxOfflineMinutes = 90;
  static constexpr int kMaxOfflineSeconds = 60 * kMaxOfflineMinutes;
  // Tutorial stage from which offline income is paid.
  static constexpr int kGuideOver = 3;
  static constexpr int kLoadingScene = minigames::SceneIndex(MiniGame::Loading);

  static inline engine::Ref<ProjectMgr> instance;

  bool IsOpenCoinBuff = false;
  int coinBuffTime = 120;         // whole seconds left of the double-income boost
  float coinBuffHideTime = 120;   // seconds left of the double-income button's rest
  bool IsBuffHideCountTime = false;
  bool IsOpenSpeedBuff = false;
  float speedBuffTime = 0;
  bool IsOpenOilBuff = false;
  float oilBuffTime = 0;
  bool IsOpenSuperRoadster = false;
  int SuperRoadsterRound = 0;  // start-line passes since the super roadster began
  int MiniGameIndex = 1;       // position in the mini-game rotation; 0 while going to the hub
  // The position the current run began at: 1 from the challenge button, the button's position
  // from the hub's fold-out list of mini-games.
  int RunStartIndex = 1;
  bool IsPopUpReturnPage = false;
  float gameTimer = 0;  // seconds since the activity time was last saved
  // Development switch: wipe the saved progress at start-up (see --clear-test-data).
  bool isClearTestData = false;
  // A revive was used in the current run of mini-games.
  static inline bool IsRevive = false;

  // Creates the three app-wide services again, in start-up order.
  void Init();

  // Boosts.
  void OpenCoinBuff();
  void ConutTimeHideCoinBuff() { IsBuffHideCountTime = true; }
  void CheckIsShowCoinBuff();
  void CarSpeedAddDouble();
  void CarOilMoreState();
  void OpenSuperRoadster();
  void CloseSuperRoadster();

  // Offline income: measures the time away, stores it as the settlement waiting to be paid
  // (DataMgr::AddOfflinePending), and announces that settlement.
  void OfflineProfit();
  // Announces the stored settlement (`timeStr`: its offline seconds, decimal) once the HUD
  // listens.
  engine::Sequence CountOfflineProfit(std::string timeStr);
  // True while a settlement waits for the HUD; later absences are added to it.
  bool offlineSettlementPending() const { return offlineSettlementPending_; }

  // Estimated gold per second of all owned cars together, from the tables.
  std::string GetCarSecondProfit() const;
  // One car's share of it: the lap profit (plain digits or scientific notation) times the laps
  // a second, 1 / (300 / speed + 1800 / oil) in single precision, taken in millionths
  // (⌊10^6 / (300 / speed + 1800 / oil)⌋), then divided by 10^6, rounded down.
  static constexpr long kLapRateScale = 1000000;
  static std::string CarSecondProfit(std::string_view profit, int oil, float speed);

  // The mini-game rotation.
  int GetCurSceneID() const;
  int GetMiniGameLevel() const;
  // The position a run's income is paid for. A run pays for the games won in it only: one begun
  // at a later position (a fold-out button) is paid as a run from position 1 that has come as
  // many games far, so leaving it before its first win pays nothing and a loss there 1 gold,
  // as in the first game of a run from the start.
  int PaidPosition() const;
  // The position whose level-profit factor a cash-out pays: after a win the paid position; after
  // a loss or a leave the one before it, the last game the run won (0 in a run's first game).
  int CashOutPosition(bool won) const;
  void GoNextMiniGame();
  void ShowResultUI(PopUpType type);
  void SwitchGameScene(int scene);
  void RestartMiniGame();
  // Starts the background load of the loading scene, which then loads GetCurSceneID().
  void LoadLoadingScene();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  engine::Sequence CoinBuffCountdown();
  void SaveActivityTime();
  int ConfigDoubleBuffTime() const;
  int ConfigCoinBuffHideTime() const;

  bool offlineSettlementPending_ = false;
  bool offlineAnnounced_ = false;  // the stored settlement was shown in this run
  float unsavedTimer_ = 0;         // real seconds since the last try to save kept changes
};

}  // namespace Rovanta
