/*
 * Drives one race from level build to end report, with mGameState as the gate. Awake settles the
 * level number first; Start then builds that level and lets its LevelConfig place the cars through
 * UpdatePlayer. A tap in ReadyGame reaches the panel's start button, StartNewGame switches to
 * RunGame after a short delay, and GameOver closes the run. GameReset goes back to the first step
 * with a fresh level. The stored values are static and go through the player preferences, so they
 * outlive the manager.
 */
#include "minigames/pickup/game_manager.h"

#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/follow_path.h"
#include "engine/physics/path_follower.h"
#include "engine/store/player_prefs.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/common/object_pooler.h"
#include "minigames/pickup/camera_manager.h"
#include "minigames/pickup/data_manager.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/level_config.h"
#include "minigames/pickup/pickup_dates.h"
#include "minigames/pickup/player_controller.h"
#include "minigames/pickup/prefab_manager.h"
#include "minigames/pickup/ui_pick_me_up.h"
#include "services/haptics.h"

namespace PickMeUp {

namespace {

using engine::PlayerPrefs;

// A stored int below `min` (a damaged store) is put back to its default.
int ReadRepaired(const char* key, int fallback, int min) {
  // The callers here pass a fallback that itself satisfies `min`, so a repaired value passes the
  // next read. A stored coin count of -5, for example, comes back as 0 and is stored as 0.
  const int value = PlayerPrefs::GetInt(key, fallback);
  if (value >= min) return value;
  engine::LogWarning("PickMeUp: stored {} = {} is out of range; repaired to {}", key, value, fallback);
  PlayerPrefs::SetInt(key, fallback);
  PlayerPrefs::Save();
  return fallback;
}

void StoreInt(const char* key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

void StoreString(const char* key, const std::string& value) {
  PlayerPrefs::SetString(key, value);
  PlayerPrefs::Save();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Stored values

int GameManager::PlayerLevel() {
  // The stored value wins over the cache, which is overwritten on each call. A new level must
  // therefore go through SetPlayerLevel to last.
  playerlevel = ReadRepaired(kPlayerLevelKey, 1, 1);
  return playerlevel;
}

void GameManager::SetPlayerLevel(int level) {
  playerlevel = level;
  StoreInt(kPlayerLevelKey, level);
}

int GameManager::Coin() {
  coin = ReadRepaired(kCoinKey, 0, 0);
  return coin;
}

void GameManager::SetCoin(int value) {
  // No range check here: a negative value is cached and stored as it is, and the next Coin() turns
  // it into 0.
  coin = value;
  StoreInt(kCoinKey, value);
}

std::string GameManager::mCurrentCharId() {
  // Read as it stands, with no check that a car exists for the id; InitPlayer copes with a missing
  // template.
  currentCharId = PlayerPrefs::GetString(kCurrentCharIdKey, kDefaultCharId);
  return currentCharId;
}

void GameManager::SetCurrentCharId(const std::string& id) {
  currentCharId = id;
  StoreString(kCurrentCharIdKey, id);
}

std::string GameManager::InitPlayDate() {
  initPlayDate = PlayerPrefs::GetString(kInitPlayDateKey, kDefaultInitPlayDate);
  return initPlayDate;
}

void GameManager::SetInitPlayDate(const std::string& date) {
  initPlayDate = date;
  StoreString(kInitPlayDateKey, date);
}

int GameManager::GachaIndex() {
  gachaIndex = ReadRepaired(kGachaIndexKey, 0, 0);
  return gachaIndex;
}

void GameManager::SetGachaIndex(int value) {
  gachaIndex = value;
  StoreInt(kGachaIndexKey, value);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

GameManager::GameManager(GameManagerDef def)
    : CarScale(def.CarScale),
      IsEditor(def.IsEditor),
      worldAnchor(def.worldAnchor),
      m_uiPickMeUp(def.panel) {}

void GameManager::Awake() {
  m_Instance = this;
  engine::Time::SetTargetFrameRate(60);
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  // Must come before Start: InitLevelData asks PlayerLevel() for the level to build, and the hub's
  // number has to be stored by then.
  if (host.HasHub()) SetPlayerLevel(host.Level());
  if (DataManager* data = DataManager::Instance) data->LoadData();
  engine::Log("--------StartLoadingGame---------");
  // The callback looks the manager up when it runs instead of capturing `this`, so it reaches the
  // manager that woke last, or does nothing if there is none.
  ObjectPooler::LoadAsnyPoolCallback = [] {
    if (GameManager* manager = m_Instance) manager->ObjectPoolerLoadSuccess();
  };
}

void GameManager::Start() { Initialize(); }

void GameManager::Initialize() {
  minigames::MiniGameHost::Get().BeginGame();
  // Applies to the first build alone. GameReset goes through InitLevelData, which replaces this
  // level with the stored level's template.
  if (IsEditor && worldAnchor) {
    mLevel = worldAnchor->gameObject()->GetComponentInChildren<LevelConfig>();
  } else {
    InitLevelData();
  }
  if (mLevel) mLevel->UpdatePlayer();
}

void GameManager::DestroyLevel() {
  if (!worldAnchor) return;
  if (LevelConfig* old = worldAnchor->gameObject()->GetComponentInChildren<LevelConfig>(true)) {
    // Detached at once so that the new level's look-ups ("EndRoad") never find the old one.
    old->transform()->SetParent(nullptr);
    old->gameObject()->SetActive(false);
    engine::Destroy(old->gameObject());
  }
}

void GameManager::InitLevelData() {
  DestroyLevel();
  // Cleared first, so that a missing template leaves no reference to the level just destroyed; the
  // callers test mLevel before using it.
  mLevel = nullptr;
  const PrefabManager* templates = PrefabManager::instance;
  const int level = PlayerLevel();
  engine::GameObject* instance = templates ? templates->GetLevelObj(level) : nullptr;
  if (instance) {
    instance->transform()->SetParent(worldAnchor, false);
    instance->transform()->SetPosition(engine::Vector3(0.f));
    mLevel = instance->GetComponent<LevelConfig>();
  }
  // Slots count from 1 and the array from 0, so slot 1 reads entry 0. LevelSlot has to stay within
  // 1 to kLevelSlots.
  LevelPercent = gamePercent[static_cast<size_t>(LevelSlot(level) - 1)];
}

void GameManager::ResetLevelData() { InitLevelData(); }

void GameManager::InitPlayer(engine::FollowPath* path) {
  // The car hangs under the manager and not under the level, so DestroyLevel leaves it alone and
  // the previous one has to go here.
  if (mPlayer) engine::Destroy(mPlayer->gameObject());
  mPlayer = nullptr;
  const PrefabManager* templates = PrefabManager::instance;
  engine::GameObject* car = templates ? templates->GetPlayerObj(mCurrentCharId()) : nullptr;
  if (!car) return;
  car->transform()->SetParent(transform(), false);
  car->transform()->SetLocalScale(engine::Vector3(CarScale));
  car->transform()->SetPosition(engine::Vector3(0.f));
  mPlayer = car->GetComponent<PlayerController>();
  if (!mPlayer) return;
  if (mPlayer->mSplineController) {
    // The car stands at the start of its path until the race begins.
    mPlayer->mSplineController->SetPosition(0.f);
    mPlayer->mSplineController->SetSpeed(0.f);
    mPlayer->mSplineController->SetPath(path);
  }
  if (mPlayer->m_Crown) mPlayer->m_Crown->SetActive(false);
}

void GameManager::InitAI(engine::FollowPath* path) {
  if (mEnemyCar) engine::Destroy(mEnemyCar->gameObject());
  mEnemyCar = nullptr;
  const PrefabManager* templates = PrefabManager::instance;
  engine::GameObject* car = templates ? templates->GetEnemyCarObjSpecial() : nullptr;
  if (!car) return;
  car->transform()->SetParent(transform(), false);
  car->transform()->SetLocalScale(engine::Vector3(CarScale));
  car->transform()->SetPosition(engine::Vector3(0.f));
  mEnemyCar = car->GetComponent<EnemyCar>();
  if (!mEnemyCar) return;
  // A template may leave the follower unset; it is then looked up on the car itself.
  if (!mEnemyCar->mSplineController) mEnemyCar->mSplineController = car->GetComponent<engine::PathFollower>();
  if (engine::PathFollower* follower = mEnemyCar->mSplineController) {
    follower->SetPosition(0.f);
    follower->SetSpeed(0.f);
    follower->SetPath(path);
  }
  mEnemyCar->isAI = true;
  mEnemyCar->limit = kRivalLimit[static_cast<size_t>(LevelSlot(PlayerLevel()) - 1)];
  // The set-back is kept as a share of the path: 64 units on a path of 640 give 0.1. A missing or
  // zero-length path gives 0 instead of a division by zero.
  const float length = path ? path->length() : 0.f;
  CarAIDistance = length > 0.f ? kRivalSetBack / length : 0.f;
}

void GameManager::GameReset() {
  minigames::MiniGameHost::Get().BeginGame();
  // Before the rebuild, or a start still pending from the old run would set the new level's cars
  // going.
  CancelStart();
  if (m_uiPickMeUp) m_uiPickMeUp->Show(false);
  mGameState = E_GameState::ReadyGame;
  if (CameraManager* camera = CameraManager::instance) camera->Reset();
  ResetLevelData();
  if (mLevel) mLevel->UpdatePlayer();
}

void GameManager::StartNewGame() {
  // A second call within the delay replaces the first, so the race starts once, 0.25 s after the
  // latest call.
  CancelStart();
  startAction_ = DelayActoin(kStartDelay, [this] {
    // Emptied as the action fires, which makes startPending() false from the moment the race runs.
    startAction_ = {};
    mGameState = E_GameState::RunGame;
    if (mPlayer) mPlayer->StartGameRun();
    if (mEnemyCar && mEnemyCar->mSplineController) mEnemyCar->mSplineController->SetSpeed(kRivalStartSpeed);
  });
}

void GameManager::CancelStart() {
  if (startAction_) StopSequence(startAction_);
  startAction_ = {};
}

float GameManager::GetPlayerPercent() const {
  return mPlayer && mPlayer->mSplineController ? mPlayer->mSplineController->position() : 0.f;
}

float GameManager::GetPlayerPercentAI() const {
  return mEnemyCar && mEnemyCar->mSplineController ? mEnemyCar->mSplineController->position() : 0.f;
}

void GameManager::Update() {
  // Outside RunGame nothing is sent, so the panel gets no further progress once GameOver has
  // changed the state.
  if (mGameState != E_GameState::RunGame || !m_uiPickMeUp) return;
  m_uiPickMeUp->UpdateGameMessage(GetPlayerPercent(), GetPlayerPercentAI(), LevelPercent);
}

void GameManager::LateUpdate() {
  // A tap on the road starts the countdown like the start button; a tap on the panel does not.
  if (minigames::InputGate::Down() && mGameState == E_GameState::ReadyGame && m_uiPickMeUp) m_uiPickMeUp->ButtonGameStart();
}

void GameManager::GameOver(bool success) {
  mGameState = E_GameState::OverGame;
  lastRaceWon = success;
  // The race is decided: a "hold to drive" hint would only talk over the finish or the crash.
  if (m_uiPickMeUp) m_uiPickMeUp->HideTips();
  // The outcome is captured by value, and the panel is tested again when the delay ends because it
  // may be gone by then.
  DelayActoin(kEndReportDelay, [this, success] {
    if (m_uiPickMeUp) m_uiPickMeUp->OnGameEnd(success);
  });
}

void GameManager::ShowEndPanel(bool success) {
  if (m_uiPickMeUp) m_uiPickMeUp->OnGameEnd(success);
}

void GameManager::HandheldVibrate(int vibrate) {
  if (!Vibrate) return;
  // Zero and below give the light tap, anything above the heavy one.
  if (vibrate <= 0) {
    Rovanta::Haptics::LightImpact();
  } else {
    Rovanta::Haptics::HeavyImpact();
  }
}

// ---------------------------------------------------------------------------------------------
// Daily gift and free spin

bool GameManager::CheckDailyGift() {
  // The flag is set on the first call whatever the answer, so later calls on this manager return
  // false. The method does not record a gift as taken.
  if (showDailyLogin) return false;
  showDailyLogin = true;
  const std::string today = PickupDates::Today();
  std::string stored = PlayerPrefs::GetString(kDailyGiftKey, "");
  if (!stored.empty() && !PickupDates::IsDate(stored)) {
    // A damaged day (an old locale's form, say) counts as never given.
    engine::LogWarning("PickMeUp: stored {} '{}' is not a date; repaired", kDailyGiftKey, stored);
    stored.clear();
  }
  // With no day on record yesterday is stored, which makes the first check succeed. The days are
  // compared as strings, so their text must sort in date order.
  if (stored.empty()) {
    stored = PickupDates::Yesterday();
    StoreString(kDailyGiftKey, stored);
  }
  // Whole calendar days: the same day of the next month is a later day too.
  return today > stored;
}

int64_t GameManager::getNowTime() { return engine::Clock::Now().unixSeconds; }

void GameManager::SetLastFreeSpinDateAsNow() {
  const std::optional<int64_t> count = PickupDates::ParseCount(PlayerPrefs::GetString(kTotalSpinsKey, "0"));
  // An unreadable, negative or already maximal count restarts from 0, which also keeps the + 1
  // from overflowing: "41" becomes "42", "-3" becomes "1".
  const int64_t spins = count && *count >= 0 && *count < std::numeric_limits<int64_t>::max() ? *count : 0;
  // Not saved on its own: StoreString below calls Save after both values are set.
  PlayerPrefs::SetString(kTotalSpinsKey, std::to_string(spins + 1));
  lastFreeSpinDate = PickupDates::ToFileTime(getNowTime());
  StoreString(kLastFreeSpinKey, lastFreeSpinDate);
}

std::chrono::seconds GameManager::GetTimeToLastSpin() {
  // kNullDate means "not read yet" and an empty string "no spin stored", so the store is read once
  // and the cache serves later calls.
  if (lastFreeSpinDate == kNullDate) lastFreeSpinDate = PlayerPrefs::GetString(kLastFreeSpinKey, "");
  if (lastFreeSpinDate.empty()) {
    SetLastFreeSpinDateAsNow();
    return std::chrono::seconds(0);
  }
  const std::optional<int64_t> last = PickupDates::FromFileTime(lastFreeSpinDate);
  // An unreadable date restarts the timer from now, yet this one call reports 359 minutes, a
  // minute short of six hours.
  if (!last) {
    SetLastFreeSpinDateAsNow();
    return std::chrono::minutes(359);
  }
  return ClampTimeSpan(std::chrono::seconds(getNowTime() - *last));
}

std::chrono::seconds GameManager::ClampTimeSpan(std::chrono::seconds t) {
  // A clock set back makes the span negative. One second of that is let through unchanged; at -2
  // the last spin is moved to now and 0 is returned, without counting another spin.
  if (t >= std::chrono::seconds(-1)) return t;
  lastFreeSpinDate = PickupDates::ToFileTime(getNowTime());
  StoreString(kLastFreeSpinKey, lastFreeSpinDate);
  return std::chrono::seconds(0);
}

}  // namespace PickMeUp
