#pragma once
// The drift race's scene manager: the level it plays, its three states, the first-corner tip
// that freezes the race until a tap, and the tap that starts the countdown.

#include "engine/core/component.h"
#include "minigames/drift/game_state.h"

class RaceManager;
class UIDirftRace;

namespace gameDirft {

// The parts of the scene the manager works on, handed over at its creation.
struct GameManagerDef {
  engine::Ref<RaceManager> raceManager;
  engine::Ref<UIDirftRace> panel;
  bool isGameDebug = false;  // without the hub, play curLevel
  int curLevel = 1;
};

class GameManager : public engine::Component {
 public:
  // The time scale of a running race.
  static constexpr float kRaceTimeScale = 2.f;

  static inline engine::Ref<GameManager> m_Instance;

  explicit GameManager(GameManagerDef def);

  engine::Ref<RaceManager> raceManager;
  GameState m_gameState = GameState::ReadyGame;
  engine::Ref<UIDirftRace> m_UIDirftRace;
  bool isPause = false;
  bool IsGameDebug = false;
  int CurLevel = 1;

  // A fresh race: state, road, cars and the drift phase back to their start.
  void GameReset();
  // From the tip trigger: freezes the race and shows the tip while the tip is still due.
  void ShowFirstCornerTip();

  void Awake() override;
  void LateUpdate() override;
};

}  // namespace gameDirft
