#pragma once
// The game process: options from the command line, the engine, the start scene and the loop.

#include <filesystem>
#include <optional>
#include <string>

namespace app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // stop after this much game time
  std::optional<long> frames;     // stop after this many frames
  int scene = 0;
  std::filesystem::path dataDir;  // empty: the user's data folder
};

// Runs the game; returns the process exit status.
int RunGame(const Options& options);

}  // namespace app
