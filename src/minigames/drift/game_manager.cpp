#include "minigames/drift/game_manager.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/drift/data_manager.h"
#include "minigames/drift/drift_input_manager.h"
#include "minigames/drift/race_manager.h"
#include "minigames/drift/ui_dirft_race.h"

namespace gameDirft {

GameManager::GameManager(GameManagerDef def)
    : raceManager(def.raceManager),
      m_UIDirftRace(def.panel),
      IsGameDebug(def.isGameDebug),
      CurLevel(def.curLevel) {}

void GameManager::Awake() {
  m_Instance = this;
  m_gameState = GameState::ReadyGame;
  const minigames::MiniGameHost& host = minigames::MiniGameHost::Get();
  // A hub's level wins over the debug level; with neither, the stored level stays as it was.
  if (host.HasHub()) {
    DataManager::SetLevelDirftGame(host.Level());
  } else if (IsGameDebug) {
    DataManager::SetLevelDirftGame(CurLevel);
  }
}

void GameManager::GameReset() {
  isPause = false;
  m_gameState = GameState::ReadyGame;
  if (RaceManager* race = raceManager) race->InitGame();
  if (InputManager* input = InputManager::Current()) input->GameReset();
}

void GameManager::ShowFirstCornerTip() {
  if (DataManager::GameDirftTips() > 0 || m_gameState != GameState::RunGame) return;
  // A drift already tapped (armed on the straight, or swinging) would ignore the tap the tip
  // asks for: the player has done what it teaches.
  if (const InputManager* input = InputManager::Current(); input && input->m_carState != CarState::Null) return;
  isPause = true;
  if (UIDirftRace* panel = m_UIDirftRace) panel->ShowTips();
  engine::Time::SetTimeScale(0.f);
}

void GameManager::LateUpdate() {
  if (!minigames::InputGate::Down()) return;
  if (isPause) {
    // The same tap has already reached the input manager this frame and starts the drift.
    if (UIDirftRace* panel = m_UIDirftRace) panel->HideTips();
    isPause = false;
    engine::Time::SetTimeScale(kRaceTimeScale);
    return;
  }
  if (m_gameState == GameState::ReadyGame) {
    if (UIDirftRace* panel = m_UIDirftRace) panel->ButtonGameStart();
  }
}

}  // namespace gameDirft
