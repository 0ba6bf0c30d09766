#include "minigames/match3d/game_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/math/text_format.h"
#include "engine/render/particle_system.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/match3d/custom_method.h"
#include "minigames/match3d/player_pointer.h"
#include "minigames/match3d/prefab_manager.h"
#include "minigames/match3d/ui_match3d.h"

namespace Match3D {

namespace {

using engine::Vector3;

// Where new objects appear: x, y and z drawn in this order, bounds included.
constexpr float kScatterX = 5.f;
constexpr float kScatterMinY = 0.5f;
constexpr float kScatterMaxY = 20.f;
constexpr float kScatterZ = 6.f;
// Pull factors per second of the pair's flight, towards the first and the second way points.
constexpr float kFlightPullOut = 20.f;
constexpr float kFlightPullIn = 40.f;

void PlayBurst(engine::GameObject* effect) {
  if (!effect) return;
  if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) particles->Play();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The level

int GameManager::PlayerLevel() {
  playerLevel = engine::PlayerPrefs::GetInt(kPlayerLevelKey, 1);
  return playerLevel;
}

void GameManager::SetPlayerLevel(int level) {
  playerLevel = level;
  engine::PlayerPrefs::SetInt(kPlayerLevelKey, level);
  engine::PlayerPrefs::Save();
}

int GameManager::SettingsRow() const {
  // A level below 1 (a damaged store, or the hub between runs) plays as level 1.
  return std::clamp(std::min(PlayerLevel(), MaxLevel), 1, std::max(MaxLevel, 1));
}

void GameManager::InitGameConfig() {
  EveryCount = 2;
  // The level file's last row is the highest level with settings of its own.
  MaxLevel = static_cast<int>(std::min(m_LevelModelCount.size(), m_LevelGameTime.size()));
  if (MaxLevel == 0) {
    TypeCount = 0;
    GameTime = 0;
    return;
  }
  const auto row = static_cast<size_t>(SettingsRow() - 1);
  TypeCount = m_LevelModelCount[row];
  GameTime = m_LevelGameTime[row];
}

// ---------------------------------------------------------------------------------------------
// The lifecycle

GameManager::GameManager(GameManagerDef def)
    : m_tranTarget(def.dragPoint),
      m_goParent(def.objects),
      TargetOne(def.targetOne),
      TargetTwo(def.targetTwo),
      m_uiMatch3D(def.panel),
      m_pos(def.flightPoints),
      m_particleSystem(def.burst) {
  m_LevelModelCount = std::move(def.levels.modelCount);
  m_LevelGameTime = std::move(def.levels.gameTime);
}

void GameManager::Awake() {
  m_Instance = this;
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  if (host.HasHub()) SetPlayerLevel(host.Level());
}

void GameManager::Start() { GameReset(); }

void GameManager::Update() {
  if (!isMove || goChoose.size() != 2) return;
  engine::GameObject* first = goChoose[0];
  engine::GameObject* second = goChoose[1];
  if (!first || !second) return;
  const float dt = engine::Time::deltaTime();
  WaitTime += dt;
  const bool outward = WaitTime < kFlightTurnTime;
  const float pull = dt * (outward ? kFlightPullOut : kFlightPullIn);
  engine::Transform* firstGoal = m_pos[outward ? 0 : 1];
  engine::Transform* secondGoal = m_pos[outward ? 2 : 3];
  if (firstGoal) {
    first->transform()->SetPosition(
        engine::Lerp(first->transform()->position(), firstGoal->position(), pull));
  }
  if (secondGoal) {
    second->transform()->SetPosition(
        engine::Lerp(second->transform()->position(), secondGoal->position(), pull));
  }
}

void GameManager::LateUpdate() {
  // A tap on the table starts the game like the start button; a tap on the panel does not.
  if (!PlayerPointer::WentDown()) return;
  if (m_gameState != GameState::ReadyGame) return;
  if (m_uiMatch3D) m_uiMatch3D->ButtonGameStart();
}

// ---------------------------------------------------------------------------------------------
// The table

void GameManager::GameReset() {
  minigames::MiniGameHost::Get().BeginGame();
  InitGameConfig();
  m_gameState = GameState::ReadyGame;
  // The pair of the table before, if one was on its way out, goes with that table, and the new
  // table starts with both slots empty.
  CancelPairActions();
  goChoose = {};
  m_goFirst = ObjType::Null;
  m_goSecond = ObjType::Null;
  m_successCount = 0;
  InitWorld();
  if (m_uiMatch3D) m_uiMatch3D->Show(false);
  IsChoose = false;
  isMove = false;
}

void GameManager::InitWorld() {
  CustomMethod::DestroyChildren(m_goParent);
  const PrefabManager* templates = PrefabManager::m_Instance;
  if (!templates || templates->m_ListGoItems.empty()) {
    engine::LogWarning("Match3D::GameManager: no object templates, the table stays empty");
    return;
  }
  int number = 0;
  for (int kind = 0; kind < TypeCount; ++kind) {
    for (int copy = 0; copy < EveryCount; ++copy) {
      engine::GameObject* item = templates->GetGoItem(kind);
      if (!item) continue;
      engine::Transform* t = item->transform();
      t->SetParent(m_goParent);
      // The draws keep this order: the table of a seed is always the same.
      const float x = engine::Random::Range(-kScatterX, kScatterX);
      const float y = engine::Random::Range(kScatterMinY, kScatterMaxY);
      const float z = engine::Random::Range(-kScatterZ, kScatterZ);
      t->SetPosition(Vector3(x, y, z));
      const float yaw = engine::Random::Range(0.f, 360.f);
      const float roll = engine::Random::Range(0.f, 90.f);
      t->SetEulerAngles(Vector3(0.f, yaw, roll));
      item->SetName("Model_" + engine::FormatD3(number++));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The pair

void GameManager::ResetChoose() {
  CancelPairActions();
  pairActions_.push_back(DelayActoin(kFlightDelay, [this] {
    isMove = true;
    WaitTime = 0;
  }));
  pairActions_.push_back(DelayActoin(kBurstDelay, [this] { PlayBurst(m_particleSystem); }));
  pairActions_.push_back(DelayActoin(kRemoveDelay, [this] { RemovePair(); }));
}

void GameManager::RemovePair() {
  pairActions_.clear();
  PlayBurst(m_particleSystem);
  for (engine::GameObject* item : goChoose) {
    if (item) item->SetActive(false);
  }
  goChoose.clear();
  m_goFirst = ObjType::Null;
  m_goSecond = ObjType::Null;
  m_successCount += 1;
  if (m_successCount == TypeCount && m_uiMatch3D) m_uiMatch3D->OnGameEnd(true);
  isMove = false;
}

bool GameManager::LastPairPending() const {
  return goChoose.size() == 2 && !pairActions_.empty() && m_successCount + 1 == TypeCount;
}

void GameManager::CancelPairActions() {
  for (engine::SequenceHandle action : pairActions_) StopSequence(action);
  pairActions_.clear();
}

}  // namespace Match3D
