#pragma once
// One row per mini-game: its scene's build index, its builder, the music loop its scene plays,
// the check of its level file, and the levels its benchmarks play. The executable adds the rows
// at start-up (app/mini_games.cpp, one line per game); the build list, the music preload and the
// start-up data check read them, so a new game is one row there and its folder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/scene_manager.h"

namespace minigames {

struct MiniGameRow {
  int buildIndex = 0;
  engine::SceneBuilder build;
  std::string_view music;  // the AudioClipCatalog loop; empty for none
  // Reads the game's level file as its scene builder does: false, with the file and the fault
  // in `error`, when the file cannot be played.
  std::function<bool(std::string* error)> checkLevels;
  std::vector<int> benchLevels;  // the levels its benchmarks play, its slowest first (bench_levels.h)
};

class MiniGameRegistry {
 public:
  // Adds `row`, or replaces the row of the same build index.
  static void Add(MiniGameRow row);
  static const std::vector<MiniGameRow>& Rows();
  // nullptr for a build index that is no mini-game's.
  static const MiniGameRow* Find(int buildIndex);
  // The first level file that cannot be played ("" when all can).
  static std::string CheckLevels();
};

}  // namespace minigames
