// rovanta: the game's executable. See README.md for the options.

#include <CLI/CLI.hpp>

#include "app/game_app.h"

int main(int argc, char** argv) {
  CLI::App cli{"Rovanta: an idle racetrack with five physics mini-games"};
  app::Options options;
  std::string dataDir;
  cli.add_flag("--headless", options.headless, "run without a window");
  cli.add_option("--seconds", options.seconds, "stop after this much game time (seconds)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--scene", options.scene, "start at this scene (0 hub, 1-5 mini-games, 6 loading)")
      ->check(CLI::Range(0, 6));
  cli.add_option("--data-dir", dataDir, "folder for the save and preference stores");
  CLI11_PARSE(cli, argc, argv);
  options.dataDir = dataDir;
  return app::RunGame(options);
}
