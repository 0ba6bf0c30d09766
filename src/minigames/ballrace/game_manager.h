#pragma once
// The ball race's scene manager: builds the road of the level, the player's car and four rivals;
// runs the race's speed, the world's bend, the rank and progress, and its end.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/ballrace/game_state.h"
#include "minigames/common/delayed_action.h"

class UIGameBallRace;

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace GameBallRace {

class AIController;
class PlayerController;

// The parts of the scene the manager works on, handed over at its creation.
struct GameManagerDef {
  engine::Ref<engine::Transform> percentMarker;
  engine::Ref<engine::Transform> roadParent;
  engine::Ref<engine::Transform> aiParent;
  engine::Ref<engine::GameObject> wind;
  engine::Ref<UIGameBallRace> panel;
};

class GameManager : public minigames::DelayedAction<> {
 public:
  static constexpr const char* kPlayerTag = "Player";
  static constexpr const char* kObstacleTag = "Obstacle";
  static constexpr const char* kAddSpeedTag = "AddSpeed";
  // Rivals live on this layer, which does not collide with itself: cars put back behind the
  // player may land on each other.
  static constexpr int kRivalLayer = 12;
  // Seconds between bend picks, and the bend's change per second.
  static constexpr float kBendPickTime = 3.f;
  static constexpr float kBendRate = 0.05f;
  // Seconds from the race's end (the finish crossed or the crash) to the end report.
  static constexpr float kEndDelay = 1.f;

  static inline engine::Ref<GameManager> m_Instance;

  explicit GameManager(GameManagerDef def);

  engine::Ref<PlayerController> m_Player;
  float WaitTime = 0.f;
  RandomRoadDir randomRoadDir = RandomRoadDir::foward;
  engine::Ref<engine::Transform> m_transPercent;
  engine::Ref<engine::Transform> RoadParent;
  engine::Ref<engine::Transform> AIParent;
  static constexpr float chunkSize = 60.f;
  static inline const engine::Vector3 moveVector{0.f, 0.f, -1.f};
  static inline engine::Ref<engine::GameObject> lastChunk;
  GameState m_gameState = GameState::ReadyGame;
  engine::Ref<UIGameBallRace> m_uiGameBallRace;
  float speed = 0.f;
  int SpeedNormal = 50;
  int SpeedAdd = 100;
  float LevelLength = 0.f;
  std::vector<engine::Ref<AIController>> m_AIAll;
  engine::Ref<engine::GameObject> m_Wind;

  void GameOver(bool IsSuccess);
  void LevelWin();
  void GameReset();
  // The countdown's end: the race runs, the wind blows, the player's car stops rolling over.
  void StartRace();
  int GetPlayerRank();
  float GetPercent() const;
  int GetCurrentCount() const;
  void DestroyCar(AIController* car);

  // The chunks of the current road, in order (chunk 0 behind the start).
  std::vector<engine::GameObject*> Chunks() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void InitPlayer();
  void InitRoadAndAI();
  void ShowWind(bool show);

  // The end's delayed report, dropped when the race is rebuilt before it is due.
  engine::SequenceHandle winReport_;
};

}  // namespace GameBallRace
