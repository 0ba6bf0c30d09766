#pragma once
// The game process: options from the command line, the engine, the start scene and the loop.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  // stop after this much game time
  std::optional<long> frames;     // stop after this many frames
  int scene = 0;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::filesystem::path script;   // a scenario to play (see ScriptRunner)
  bool scriptGiven = false;       // --script was given (an empty name is an error, not "none")
  bool clearTestData = false;     // testers: wipe the saved progress at start-up
  bool dev = false;               // development run: test buttons and shortcuts, never for players
  std::optional<uint32_t> seed;   // the random generator's seed; none: a new one from the clock
  // Safe-area insets (top, bottom) in canvas units that the HUD keeps clear of; none: what the
  // platform reports.
  std::optional<std::pair<float, float>> safeArea;
};

// The exit status of a run whose shipped data is broken (the message names file and row).
constexpr int kDataBroken = 5;

// Runs the game; returns the process exit status.
int RunGame(const Options& options);

// Builds the first scene of the run: the stored sound setting applies from its first frame, and
// the analytics bridge comes with it (then lives to the end, reporting the start and every
// resume). False if the scene cannot be built.
bool StartFirstScene(int buildIndex);

}  // namespace app
