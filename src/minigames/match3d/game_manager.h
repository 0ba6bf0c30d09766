#pragma once
// The 3D match game's scene manager: the level's settings, the heap of objects on the table, the
// two slots of the drop zone, and the flight and removal of a matched pair.

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "minigames/common/delayed_action.h"
#include "minigames/match3d/game_state.h"
#include "minigames/match3d/match_levels.h"
#include "minigames/match3d/obj_type.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class UIMatch3D;

namespace Match3D {

// The parts of the scene the manager works on, handed over at its creation.
struct GameManagerDef {
  engine::Ref<engine::Transform> dragPoint;  // where a held object is pulled to
  engine::Ref<engine::Transform> objects;    // parent of every object on the table
  engine::Ref<engine::Transform> targetOne;  // resting point of the first slot
  engine::Ref<engine::Transform> targetTwo;  // resting point of the second slot
  std::array<engine::Ref<engine::Transform>, 4> flightPoints;
  engine::Ref<engine::GameObject> burst;
  engine::Ref<UIMatch3D> panel;
  MatchLevels levels;
};

class GameManager : public minigames::DelayedAction<> {
 public:
  // Preference key of the level the scene plays when it runs without the hub.
  static constexpr const char* kPlayerLevelKey = "Match3D_PlayerLevel";
  // Seconds from the second object's landing to the start of the pair's flight, to the first
  // burst, and to the second burst with the pair's removal.
  static constexpr float kFlightDelay = 0.4f;
  static constexpr float kBurstDelay = 0.8f;
  static constexpr float kRemoveDelay = 1.0f;
  // Seconds of the flight towards the first way points before turning to the second ones.
  static constexpr float kFlightTurnTime = 0.25f;

  static inline engine::Ref<GameManager> m_Instance;

  explicit GameManager(GameManagerDef def);

  engine::Ref<engine::Transform> m_tranTarget;            // the drag point
  engine::Ref<engine::Transform> m_goParent;              // parent of every object on the table
  ObjType m_goFirst = ObjType::Null;                      // kind in the first slot
  ObjType m_goSecond = ObjType::Null;                     // kind dropped into the second slot
  engine::Ref<engine::Transform> TargetOne;               // resting point of the first slot
  engine::Ref<engine::Transform> TargetTwo;               // resting point of the second slot
  std::vector<engine::Ref<engine::GameObject>> goChoose;  // objects in the slots, first first
  GameState m_gameState = GameState::ReadyGame;
  engine::Ref<UIMatch3D> m_uiMatch3D;
  int EveryCount = 2;  // copies of each kind
  int TypeCount = 0;   // kinds in this level
  int GameTime = 0;    // countdown of this level, seconds
  int MaxLevel = 4;    // highest level with its own settings
  int m_successCount = 0;
  bool IsChoose = false;  // the player holds an object
  // Way points of the pair's flight: 0 and 1 for the first object, 2 and 3 for the second.
  std::array<engine::Ref<engine::Transform>, 4> m_pos;
  engine::Ref<engine::GameObject> m_particleSystem;  // the burst effect
  static inline int playerLevel = 1;
  // Kinds and countdown seconds per level, from the level file.
  static inline std::vector<int> m_LevelModelCount;
  static inline std::vector<int> m_LevelGameTime;
  bool isMove = false;  // the pair's flight is running
  float WaitTime = 0;   // seconds since the flight started

  // The level, read through from the preference store at every call (default 1); setting it
  // stores it at once.
  static int PlayerLevel();
  static void SetPlayerLevel(int level);

  // A fresh table for the current level: settings, state, slots, objects and the panel's
  // start page.
  void GameReset();
  void InitGameConfig();
  // Clears the table and scatters EveryCount copies of TypeCount kinds over it.
  void InitWorld();
  // The flight, bursts and removal of the pair in the slots, timed from the second landing.
  void ResetChoose();
  // The last pair of the table lies matched in the slots and is on its way out: its removal
  // will win the game.
  bool LastPairPending() const;
  // Calls `callback` once after `dtime` seconds of scaled game time; dropped with the manager.

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // The level's row in the settings tables: the level capped at MaxLevel, and never below 1.
  int SettingsRow() const;
  void RemovePair();
  void CancelPairActions();

  // The delayed steps of the pair being removed, so that a new table drops them.
  std::vector<engine::SequenceHandle> pairActions_;
};

}  // namespace Match3D
