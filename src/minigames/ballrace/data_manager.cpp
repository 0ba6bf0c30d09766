/*
 * Each read refreshes the static playerLevel from the preference store and each write updates
 * both, so the two stay matched.
 */
#include "minigames/ballrace/data_manager.h"

#include "engine/store/player_prefs.h"

namespace GameBallRace {

int DataManager::PlayerLevel() {
  playerLevel = engine::PlayerPrefs::GetInt(kPlayerLevelKey, 1);
  return playerLevel;
}

void DataManager::SetPlayerLevel(int level) {
  playerLevel = level;
  engine::PlayerPrefs::SetInt(kPlayerLevelKey, level);
  engine::PlayerPrefs::Save();
}

}  // namespace GameBallRace
