#include "minigames/ballrace/data_manager.h"

#include <algorithm>

#include "engine/store/player_prefs.h"

namespace GameBallRace {

int DataManager::PlayerLevel() {
  // A damaged store's level below 1 races, and climbs, as level 1.
  playerLevel = std::max(engine::PlayerPrefs::GetInt(kPlayerLevelKey, 1), 1);
  return playerLevel;
}

void DataManager::SetPlayerLevel(int level) {
  playerLevel = level;
  engine::PlayerPrefs::SetInt(kPlayerLevelKey, level);
  engine::PlayerPrefs::Save();
}

}  // namespace GameBallRace
