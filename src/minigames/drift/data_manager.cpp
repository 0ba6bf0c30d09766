/*
 * Keeps two integers in the preference store, and each setter saves at once. Reading the level
 * also refreshes its static copy; the tip value has none and reads 0 until stored.
 */
#include "minigames/drift/data_manager.h"

#include "engine/store/player_prefs.h"

namespace gameDirft {

int DataManager::LevelDirftGame() {
  levelDirftGame = engine::PlayerPrefs::GetInt(kLevelKey, 1);
  return levelDirftGame;
}

void DataManager::SetLevelDirftGame(int level) {
  levelDirftGame = level;
  engine::PlayerPrefs::SetInt(kLevelKey, level);
  engine::PlayerPrefs::Save();
}

int DataManager::GameDirftTips() { return engine::PlayerPrefs::GetInt(kTipsKey, 0); }

void DataManager::SetGameDirftTips(int value) {
  engine::PlayerPrefs::SetInt(kTipsKey, value);
  engine::PlayerPrefs::Save();
}

}  // namespace gameDirft
