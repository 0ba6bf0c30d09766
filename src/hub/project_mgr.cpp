#include "hub/project_mgr.h"

#include <algorithm>
#include <cmath>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "economy/reward_pacer.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "hub/game_mgr.h"
#include "hub/hub_mini_game_host.h"
#include "hub_ui/ui_mgr.h"
#include "hub_ui/ui_result_ctrl.h"
#include "minigames/common/back_key.h"
#include "minigames/common/mini_game.h"
#include "services/sdk_manager.h"

namespace Rovanta {

namespace {

constexpr const char* kResultPopup = "Prefabs/UI/PanResult";

UIMgr* LiveHud() { return UIMgr::instance.get(); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Start-up and the frame

void ProjectMgr::Awake() {
  // Every return to the hub brings a new copy of the driver with the scene; only the first
  // lives, and a copy must not touch the state of the one that does.
  if (instance && instance.get() != this) {
    engine::DestroyImmediate(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The mini-games reach the rotation and the result popup through this host.
  gameObject()->AddComponent<HubMiniGameHost>();

  if (isClearTestData) {
    engine::Log("ProjectMgr: clearing the saved progress (development switch)");
    for (const char* key : {"CarID", "Gold", "InitGold", "IsAudio", "RemoveAd", "OwnCarList",
                            "LastOffLineTime"}) {
      engine::SaveStore::DeleteKey(key);
    }
  }
  Init();
}

void ProjectMgr::Init() {
  // The tables are read-only for the whole run: a set already loaded (by the hub scene's
  // template registration) is kept rather than parsed again.
  std::string error;
  if ((!ConfigMgr::instance || ConfigMgr::instance->carList().empty()) && !ConfigMgr::Init(&error)) {
    engine::LogError("ProjectMgr: config tables: {}", error);
  }
  DataMgr::Init();
  EventMgr::Init();
}

void ProjectMgr::Update() {
  // Inside a mini-game the back key is its return button or the popup's way out (BackKey), and
  // quitting there would throw away the run's gold; the hub's own screen quits.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !minigames::BackKey::HandledThisFrame()) {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene || scene->buildIndex() == static_cast<int>(MiniGame::Main)) engine::Engine::Get().Quit();
  }

  CheckIsShowCoinBuff();

  const float dt = engine::Time::deltaTime();
  gameTimer += dt;
  if (gameTimer > kActivitySaveInterval) {
    gameTimer = 0;
    SaveActivityTime();
  }
  // Progress the stores could not take waits in memory: try it again every few seconds.
  if (engine::Stores::HasUnsavedChanges()) {
    unsavedTimer_ += engine::Time::unscaledDeltaTime();
    if (unsavedTimer_ > kUnsavedRetryInterval) {
      unsavedTimer_ = 0;
      engine::Stores::SaveUnsavedChanges();
    }
  }

  if (speedBuffTime > 0) {
    speedBuffTime -= dt;
  } else {
    if (UIMgr* hud = LiveHud(); hud && hud->m_goDoubleSpeed) hud->m_goDoubleSpeed->SetActive(false);
    // The flag goes down before the cars take their speed again, or they would keep doubling.
    const bool wasRunning = IsOpenSpeedBuff;
    IsOpenSpeedBuff = false;
    speedBuffTime = 0;
    if (wasRunning && GameMgr::instance) GameMgr::instance->UpgradeSpeedALL();
  }

  if (oilBuffTime > 0) {
    oilBuffTime -= dt;
    if (UIMgr* hud = LiveHud()) hud->UpdateOilFullTime(static_cast<int>(oilBuffTime));
  } else {
    IsOpenOilBuff = false;
    oilBuffTime = 0;
  }
}

void ProjectMgr::SaveActivityTime() {
  if (DataMgr::instance) {
    DataMgr::instance->SetLastOffLineTime();
  } else {
    engine::SaveStore::Save(DataMgr::LAST_OFFLINE_TIME, engine::Clock::Now());
  }
}

void ProjectMgr::OnApplicationPause(bool paused) {
  if (paused) {
    engine::Log("@@  Application Pause!");
    SaveActivityTime();
    RewardPacer::Save();
    // The periodic save counts from this one: otherwise it could fall in the second between
    // the resume and the settlement and erase the time away before it is paid.
    gameTimer = 0;
  } else {
    DelayCall(1.f, [this] { OfflineProfit(); });
  }
}

void ProjectMgr::OnApplicationQuit() {
  engine::Log("@@  Application Quit!");
  SaveActivityTime();
  RewardPacer::Save();
}

// ---------------------------------------------------------------------------------------------
// Boosts

int ProjectMgr::ConfigDoubleBuffTime() const {
  return ConfigMgr::instance ? ConfigMgr::instance->gameInfoConfig().doubleBuffTime
                             : GameConfig{}.doubleBuffTime;
}

int ProjectMgr::ConfigCoinBuffHideTime() const {
  return ConfigMgr::instance ? ConfigMgr::instance->gameInfoConfig().coinBuffHideTime
                             : GameConfig{}.coinBuffHideTime;
}

void ProjectMgr::OpenCoinBuff() {
  coinBuffTime = ConfigDoubleBuffTime();
  IsOpenCoinBuff = true;
  StartSequence(CoinBuffCountdown());
}

engine::Sequence ProjectMgr::CoinBuffCountdown() {
  for (;;) {
    if (coinBuffTime <= 0) {
      IsOpenCoinBuff = false;
      co_return;
    }
    coinBuffTime -= 1;
    co_await engine::WaitSeconds(1.f);
    EventMgr* events = EventMgr::instance.get();
    if (events && events->CoinBuffTimeEvent.HasSubscribers()) {
      events->CoinBuffTimeEvent.Invoke(coinBuffTime);
    }
  }
}

void ProjectMgr::CheckIsShowCoinBuff() {
  if (!IsBuffHideCountTime) return;
  coinBuffHideTime -= engine::Time::deltaTime();
  if (coinBuffHideTime < 0) {
    IsBuffHideCountTime = false;
    coinBuffHideTime = static_cast<float>(ConfigCoinBuffHideTime());
    if (EventMgr::instance) EventMgr::instance->CoinBuffShowEvent.Invoke();
  }
}

void ProjectMgr::CarSpeedAddDouble() {
  if (UIMgr* hud = LiveHud(); hud && hud->m_goDoubleSpeed) hud->m_goDoubleSpeed->SetActive(true);
  IsOpenSpeedBuff = true;
  speedBuffTime += kBoostSeconds;
}

void ProjectMgr::CarOilMoreState() {
  IsOpenOilBuff = true;
  oilBuffTime += kBoostSeconds;
}

void ProjectMgr::OpenSuperRoadster() {
  IsOpenSuperRoadster = true;
  SuperRoadsterRound = 0;
}

void ProjectMgr::CloseSuperRoadster() {
  IsOpenSuperRoadster = false;
  SuperRoadsterRound = 0;
}

// ---------------------------------------------------------------------------------------------
// Offline income

void ProjectMgr::OfflineProfit() {
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) < kGuideOver) return;
  if (!DataMgr::instance) return;
  DataMgr& data = *DataMgr::instance;
  const engine::DateTime now = engine::Clock::Now();
  // Time counts from the latest moment the game has seen: a clock set back (negative here)
  // and forward again pays nothing for the same hours twice.
  const engine::DateTime start = data.GetOfflineStart();
  const double minutes = static_cast<double>(now.unixSeconds - start.unixSeconds) / 60.0;
  bool added = false;
  if (minutes >= 1) {
    int seconds = 60 * static_cast<int>(
                           std::floor(std::min(minutes, static_cast<double>(kMaxOfflineMinutes))));
    // Absences not yet paid join into one settlement, and together they keep the cap (the
    // waiting seconds are read within it, so the bounds are in order).
    static_assert(kMaxOfflineSeconds == DataMgr::kMaxOfflineSeconds);
    seconds = std::clamp(seconds, 0, kMaxOfflineSeconds - data.GetOfflinePendingSeconds());
    const std::string gold =
        GoldStringUtil::NumberStringMulti(GetCarSecondProfit(), std::to_string(seconds));
    // The settlement is stored with the stamp that ends this absence: a close, a kill or a
    // crash before the player takes it shows the same settlement at the next start.
    data.AddOfflinePending(seconds, gold);
    added = true;
  }
  if (data.GetOfflinePendingGold().empty()) return;
  // One announcement at a time; a settlement from an earlier run is announced once per run.
  if (offlineSettlementPending_ || (!added && offlineAnnounced_)) return;
  offlineSettlementPending_ = true;
  StartSequence(CountOfflineProfit(std::to_string(data.GetOfflinePendingSeconds())));
}

engine::Sequence ProjectMgr::CountOfflineProfit(std::string timeStr) {
  // The HUD subscribes when the hub scene starts; until then (a mini-game, the loading scene)
  // the settlement waits.
  while (!EventMgr::instance || !EventMgr::instance->OfflineProfitEvent.HasSubscribers()) {
    co_await engine::EndOfFrame();
  }
  offlineSettlementPending_ = false;
  offlineAnnounced_ = true;
  if (!DataMgr::instance) co_return;
  // The stored settlement, absences that joined it while it waited included.
  const std::string gold = DataMgr::instance->GetOfflinePendingGold();
  if (gold.empty()) co_return;
  timeStr = std::to_string(DataMgr::instance->GetOfflinePendingSeconds());
  engine::Log("&&&& 离线获的金币{} :  {}", timeStr, gold);
  EventMgr::instance->OfflineProfitEvent.Invoke(gold);
}

// ---------------------------------------------------------------------------------------------
// Income per second

std::string ProjectMgr::CarSecondProfit(std::string_view profit, int oil, float speed) {
  // Single precision in exactly this order, as the design tables were balanced with.
  const float lapSeconds = 300.f / speed;
  const float refuelSeconds = 1800.f / static_cast<float>(oil);
  const float perSecond = 1.f / (lapSeconds + refuelSeconds);
  // Laps per second in millionths. A whole number of laps per 100 s (the factor this estimate
  // once used) stayed the same over most speed and oil levels, so those paid levels showed no
  // gain and added nothing offline; millionths follow every level. Single precision carries
  // about seven digits, and a car laps well under once a second, so they are all significant.
  const float scaled = perSecond * static_cast<float>(kLapRateScale);
  // A zero speed or oil makes its term infinite and the rate 0; anything not a positive
  // finite number earns nothing.
  if (!std::isfinite(scaled) || scaled < 1.f) return "0";
  const long factor = static_cast<long>(std::floor(scaled));
  const std::string product = GoldStringUtil::NumberStringMulti(
      GoldStringUtil::FormatScientificString(profit), std::to_string(factor));
  // Dropping the last six digits divides by the scale, rounding down.
  constexpr size_t kScaleDigits = 6;
  if (product.size() <= kScaleDigits) return "0";
  return product.substr(0, product.size() - kScaleDigits);
}

std::string ProjectMgr::GetCarSecondProfit() const {
  std::string sum = "0";
  if (!DataMgr::instance || !ConfigMgr::instance) return sum;
  DataMgr& data = *DataMgr::instance;
  const ConfigMgr& config = *ConfigMgr::instance;
  for (int id : data.GetOwnCarList()) {
    const car* row = config.GetCarInfoByID(id);
    if (!row) {
      engine::LogWarning("GetCarSecondProfit: owned car {} is not in the car table", id);
      continue;
    }
    const auto speed = config.GetSpeedAtt(row->rank, data.GetSpeedAddLv(id));
    const auto oil = config.GetOilAtt(row->rank, data.GetOilAddLv(id));
    const auto profit = config.GetProfitAtt(row->rank, data.GetProfitAddLv(id));
    if (!speed || !oil || !profit) {
      engine::LogWarning("GetCarSecondProfit: car {} has a level beyond the tables", id);
      continue;
    }
    sum = GoldStringUtil::NumberStringPlus(sum, CarSecondProfit(*profit, *oil, *speed));
  }
  return sum;
}

// ---------------------------------------------------------------------------------------------
// The mini-game rotation

int ProjectMgr::GetCurSceneID() const {
  if (MiniGameIndex <= 0) return 0;
  const int scene = MiniGameIndex % kMiniGameCount;
  return scene != 0 ? scene : kMiniGameCount;
}

int ProjectMgr::GetMiniGameLevel() const {
  if (MiniGameIndex <= 0) return 0;
  return MiniGameIndex / kMiniGameCount + (MiniGameIndex % kMiniGameCount != 0 ? 1 : 0);
}

int ProjectMgr::PaidPosition() const {
  if (MiniGameIndex <= 0) return 0;
  return std::max(1, MiniGameIndex - std::max(RunStartIndex, 1) + 1);
}

int ProjectMgr::CashOutPosition(bool won) const {
  const int paid = PaidPosition();
  return won ? paid : std::max(0, paid - 1);
}

void ProjectMgr::GoNextMiniGame() {
  SDKManager::Instance()->GameEvent("LevelSuccess_" + std::to_string(MiniGameIndex));
  if (DataMgr::instance) DataMgr::instance->SetMiniGameIndex(MiniGameIndex);
  MiniGameIndex += 1;
  LoadLoadingScene();
}

void ProjectMgr::ShowResultUI(PopUpType type) {
  engine::GameObject* popup = engine::InstantiatePath(kResultPopup);
  if (!popup) return;
  if (auto* result = popup->GetComponentInChildren<UIResultCtrl>(true)) {
    result->Init(type);
  } else {
    engine::LogWarning("ShowResultUI: '{}' has no UIResultCtrl", kResultPopup);
  }
}

void ProjectMgr::SwitchGameScene(int scene) {
  if (scene == 0) MiniGameIndex = 0;
  LoadLoadingScene();
}

void ProjectMgr::RestartMiniGame() {
  MiniGameIndex = 1;
  RunStartIndex = 1;
  LoadLoadingScene();
}

void ProjectMgr::LoadLoadingScene() { engine::SceneManager::LoadSceneAsync(kLoadingScene); }

}  // namespace Rovanta
