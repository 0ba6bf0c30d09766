// rovanta: the game's executable. See README.md for the options.

#include <CLI/CLI.hpp>

#include "app/game_app.h"
#include "app/windowed_loop.h"

int main(int argc, char** argv) {
  CLI::App cli{"Rovanta: an idle racetrack with five physics mini-games"};
  app::Options options;
  std::string dataDir;
  cli.add_flag("--headless", options.headless, "run without a window");
  cli.add_option("--seconds", options.seconds, "stop after this much game time (seconds)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene,
                 "start at this scene (0 hub, 1-5 mini-games, 6 loading, 7 UI sandbox, 8 render sandbox, "
                 "10 an empty frame)")
      ->check(CLI::IsMember(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
  cli.add_option("--data-dir", dataDir, "folder for the save and preference stores");
  std::string script;
  auto* scriptOption =
      cli.add_option("--script", script, "play a scenario file: scripted input and checks");
  cli.add_flag("--clear-test-data", options.clearTestData,
               "testers: wipe gold, owned cars and the other saved progress at start-up");
  cli.add_flag("--dev", options.dev,
               "development run: the HUD's test button that adds gold, roulette spins without a video");
  cli.add_option("--seed", options.seed,
                 "seed the random generator (scenario and bot runs repeat exactly); default: the clock");
  app::WindowOptions window;
  std::string screenshot;
  auto* shot = cli.add_option("--screenshot", screenshot, "render one frame of the real GL path to this PNG and exit");
  cli.add_option("--at", window.at, "with --screenshot: the game time of the frame (seconds)")
      ->check(CLI::NonNegativeNumber)->needs(shot);
  auto* stats = cli.add_flag("--frame-stats", window.frameStats, "print frame-time figures at exit, unpaced, each frame timed to the end of its GPU work (benchmarks)");
  cli.add_option("--stats-after", window.statsAfter, "with --frame-stats: count only the frames after this much game time")
      ->check(CLI::NonNegativeNumber)->needs(stats);
  shot->excludes("--headless");
  CLI11_PARSE(cli, argc, argv);
  window.screenshot = screenshot;
  app::WindowedLoop::SetWindowOptions(window);
  options.dataDir = dataDir;
  options.script = script;
  options.scriptGiven = scriptOption->count() > 0;
  const int status = app::RunGame(options);
  // In the browser a windowed run goes on after main returns and reports its status itself.
  if (status != app::WindowedLoop::kRunningInPage) app::WindowedLoop::ReportExit(status);
  return status;
}
