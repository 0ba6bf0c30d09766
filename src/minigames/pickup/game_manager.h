#pragma once
// The pick-up run's scene manager: builds the level of the stored or the hub's level, puts the
// player's car and the rival on it, starts the race after the countdown, follows both cars'
// progress and reports the end. It also owns the run's stored values (level, coins, character,
// dates) and the daily gift and free spin timers.

#include <array>
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "minigames/common/delayed_action.h"
#include "minigames/pickup/game_state.h"
#include "minigames/pickup/level_slot.h"

namespace engine {
class FollowPath;
class Transform;
}  // namespace engine

class PlayerController;
class EnemyCar;
class UIPickMeUp;

namespace PickMeUp {

class LevelConfig;

// The parts of the scene the manager works on, handed over at its creation.
struct GameManagerDef {
  engine::Ref<engine::Transform> worldAnchor;  // parent of the level instance
  engine::Ref<UIPickMeUp> panel;
  bool IsEditor = false;  // play the level already under worldAnchor
  float CarScale = 0.8f;
};

class GameManager : public minigames::DelayedAction<> {
 public:
  static constexpr const char* kPlayerLevelKey = "PickMeUp_PlayerLevel";
  static constexpr const char* kCoinKey = "Coin";
  static constexpr const char* kCurrentCharIdKey = "PickMeUp_CurrentCharId";
  static constexpr const char* kInitPlayDateKey = "PickMeUp_InitPlayDate";
  static constexpr const char* kGachaIndexKey = "PickMeUp_GachaIndex";
  static constexpr const char* kDailyGiftKey = "GetDailyGiftDay";
  static constexpr const char* kTotalSpinsKey = "PickMeUp_TotalSpinsCount";
  static constexpr const char* kLastFreeSpinKey = "PickMeUp_LastFreeSpinDate";
  static constexpr const char* kDefaultCharId = "001";
  static constexpr const char* kDefaultInitPlayDate = "06/03/2019";
  static constexpr const char* kNullDate = "NULLDATE";
  // Seconds from the end of the countdown to the race, and from the end to its report.
  static constexpr float kStartDelay = 0.25f;
  static constexpr float kEndReportDelay = 0.3f;
  static constexpr float kRivalStartSpeed = 15.f;
  // The rival is put back this far behind the rear car after a knock-out, in world units.
  static constexpr float kRivalSetBack = 64.f;

  static inline engine::Ref<GameManager> m_Instance;
  static inline int playerlevel = 1;
  static inline std::array<float, kLevelSlots> gamePercent = kGamePercent;
  // The rival's speed limit per slot: it cruises at 0.7 of it, 21 at slot 1 (well under the
  // player's 30) and closing on the player's pace as the slots climb, so that a late start or a
  // long wait at a crossing hands it the race.
  static constexpr std::array<float, kLevelSlots> kRivalLimit = {30.f, 31.f, 32.f, 33.5f, 35.f,
                                                                 36.5f, 38.f, 39.5f, 41.f, 42.5f};
  static inline bool Vibrate = true;
  // The stored values' caches (read through at every call of their properties).
  static inline int coin = 0;
  static inline std::string currentCharId = kDefaultCharId;
  static inline std::string initPlayDate = kDefaultInitPlayDate;
  static inline int gachaIndex = 0;
  static inline bool SoundOff = false;
  static inline bool BatterySave = false;

  explicit GameManager(GameManagerDef def);

  float CarScale = 0.8f;
  E_GameState mGameState = E_GameState::ReadyGame;
  bool IsEditor = false;
  engine::Ref<PlayerController> mPlayer;
  engine::Ref<LevelConfig> mLevel;
  engine::Ref<engine::Transform> worldAnchor;
  float LevelPercent = 0.f;
  engine::Ref<UIPickMeUp> m_uiPickMeUp;
  engine::Ref<EnemyCar> mEnemyCar;
  float CarAIDistance = 0.f;
  bool showDailyLogin = false;
  std::string lastFreeSpinDate = kNullDate;

  // ---- Stored values
  // The level: "PickMeUp_PlayerLevel", 1 by default; a stored value below 1 is repaired to 1.
  static int PlayerLevel();
  static void SetPlayerLevel(int level);
  static int Coin();
  static void SetCoin(int value);
  static std::string mCurrentCharId();
  static void SetCurrentCharId(const std::string& id);
  static std::string InitPlayDate();
  static void SetInitPlayDate(const std::string& date);
  static int GachaIndex();
  static void SetGachaIndex(int value);

  // ---- The run
  void Initialize();
  void InitLevelData();
  void ResetLevelData();
  void InitPlayer(engine::FollowPath* path);
  void InitAI(engine::FollowPath* path);
  void GameReset();
  void StartNewGame();
  float GetPlayerPercent() const;
  float GetPlayerPercentAI() const;
  // The outcome the last GameOver reported: a win, or a loss (a crash, or the rival home first).
  bool lastRaceWon = false;
  void GameOver(bool success);
  void ShowEndPanel(bool success);
  void HandheldVibrate(int vibrate);
  void ObjectPoolerLoadSuccess() {}
  // True from StartNewGame's call until the race starts 0.25 s later.
  bool startPending() const { return static_cast<bool>(startAction_); }
  // The race start that StartNewGame scheduled, dropped (a return during the countdown).
  void CancelStart();

  // ---- Daily gift and free spin
  // True at most once per scene start, and only on a later calendar day than the last gift's.
  bool CheckDailyGift();
  std::chrono::seconds GetTimeToLastSpin();
  void SetLastFreeSpinDateAsNow();
  // Seconds since the Unix epoch, UTC, from the game's clock.
  static int64_t getNowTime();
  std::chrono::seconds ClampTimeSpan(std::chrono::seconds t);

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void DestroyLevel();
  engine::SequenceHandle startAction_;
};

}  // namespace PickMeUp
