#pragma once
// The levels a mini-game's benchmarks play: the ones its registry row lists (app/mini_games.cpp,
// each game's slowest), so that the row and the benchmarks cannot tell different stories. A game
// without a row or without levels in it stops the benchmark program with a message.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/mini_games.h"
#include "minigames/common/mini_game_registry.h"

namespace benchsupport {

inline const std::vector<int>& BenchLevels(int buildIndex) {
  app::RegisterMiniGames();
  const minigames::MiniGameRow* row = minigames::MiniGameRegistry::Find(buildIndex);
  if (!row || row->benchLevels.empty()) {
    std::fprintf(stderr, "scene %d: its registry row in app/mini_games.cpp lists no bench levels\n",
                 buildIndex);
    std::exit(2);
  }
  return row->benchLevels;
}

// The first (slowest) of them.
inline int BenchLevel(int buildIndex) { return BenchLevels(buildIndex).front(); }

// "the level-N race did not come up with ..." for SkipWithError.
inline std::string AtLevel(const char* what, int level, const char* fault) {
  return std::string("the level-") + std::to_string(level) + " " + what + " " + fault;
}

}  // namespace benchsupport
