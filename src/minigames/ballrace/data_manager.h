#pragma once
// The ball race's own level, kept in the preference store for when the scene runs without the
// hub (with the hub the level comes from the rotation at every start).

#include "engine/core/component.h"

namespace GameBallRace {

class DataManager : public engine::Component {
 public:
  static constexpr const char* kPlayerLevelKey = "GameBallRace_PlayerLevel";

  static inline engine::Ref<DataManager> m_Instance;
  static inline int playerLevel = 1;

  // Reads the stored level (1 when absent) into playerLevel.
  static int PlayerLevel();
  // Stores the level and saves the store at once.
  static void SetPlayerLevel(int level);

  void Awake() override { m_Instance = this; }
};

}  // namespace GameBallRace
