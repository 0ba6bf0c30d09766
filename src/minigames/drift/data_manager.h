#pragma once
// The drift race's stored values: the level played without the hub, and the first-corner tip.

#include "engine/core/object.h"

namespace gameDirft {

class DataManager {
 public:
  static constexpr const char* kLevelKey = "LevelDirftGame";
  static constexpr const char* kTipsKey = "GameDirftTips";

  static inline int levelDirftGame = 1;

  // Read through from the preference store at every call (default 1), cached in levelDirftGame.
  static int LevelDirftGame();
  // Caches, stores and saves at once.
  static void SetLevelDirftGame(int level);
  // 0 until the first won race; the first-corner tip shows while it is 0 or less.
  static int GameDirftTips();
  static void SetGameDirftTips(int value);
};

}  // namespace gameDirft
