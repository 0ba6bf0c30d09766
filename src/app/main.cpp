// rovanta: the game's executable. See README.md for the options.

#include <CLI/CLI.hpp>

#include <charconv>
#include <string_view>

#include "app/game_app.h"
#include "app/windowed_loop.h"

namespace {

// Two numbers split by `sep` ("540x1170", "120,80"): each whole, in [lo, hi].
bool ReadPair(std::string_view text, char sep, int lo, int hi, int& a, int& b) {
  // Only the first separator splits, so in "540x1170x2" the second part is "1170x2", which the
  // whole-number test below refuses.
  const size_t at = text.find(sep);
  if (at == std::string_view::npos) return false;
  auto read = [lo, hi](std::string_view part, int& out) {
    const char* end = part.data() + part.size();
    // from_chars reads no leading blank or plus sign and stops at the first character that does
    // not fit, hence the `ptr == end` test: "540px" leaves "px" unread and fails. The number lands
    // in `out` before the range test, so after a false result `a` and `b` may already hold refused
    // values.
    auto [ptr, ec] = std::from_chars(part.data(), end, out);
    return ec == std::errc() && ptr == end && !part.empty() && out >= lo && out <= hi;
  };
  return read(text.substr(0, at), a) && read(text.substr(at + 1), b);
}

}  // namespace

// Returns RunGame's status, or CLI11's own exit code when the command line is refused or help is
// asked for. The option variables are bound by reference and must outlive the parse.
int main(int argc, char** argv) {
  CLI::App cli{"Rovanta: an idle racetrack with five physics mini-games"};
  app::Options options;
  std::string dataDir;
  cli.add_flag("--headless", options.headless, "run without a window");
  cli.add_option("--seconds", options.seconds, "stop after this much game time (seconds)")
      ->check(CLI::PositiveNumber);
  cli.add_option("--frames", options.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
  // A list rather than a range, because 9 is not accepted.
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
  std::string windowSize;
  auto* size = cli.add_option("--window-size", windowSize,
                              "window size WxH in pixels (also the --screenshot picture's size); default 540x960. "
                              "Portrait shapes from 3:4 to 9:21 are filled; a wider window gets bars at the sides")
                   ->check([&window](const std::string& text) -> std::string {
                     // The validator also does the conversion: CLI11 takes an empty string as
                     // "accepted" and other text as the error message. `windowSize` itself is not
                     // read again.
                     if (ReadPair(text, 'x', 16, 8192, window.width, window.height)) return {};
                     return "expected WxH, each 16 to 8192 pixels (540x1170)";
                   });
  std::string safeArea;
  cli.add_option("--safe-area", safeArea,
                 "safe-area insets TOP,BOTTOM in canvas units (a notch, a home bar): the HUD keeps inside them")
      ->check([&options](const std::string& text) -> std::string {
        int top = 0, bottom = 0;
        if (!ReadPair(text, ',', 0, 600, top, bottom)) return "expected TOP,BOTTOM, each 0 to 600 canvas units (120,60)";
        // "120,60" gives {120.f, 60.f}. Without the option the optional stays empty, which is not
        // the same as "0,0".
        options.safeArea = {static_cast<float>(top), static_cast<float>(bottom)};
        return {};
      });
  // The exclusion looks the other option up by name, so --headless must have been added by this
  // point.
  shot->excludes("--headless");
  size->excludes("--headless");
  // The macro holds a return statement: on a parse error or --help, main ends here and RunGame is
  // not reached.
  CLI11_PARSE(cli, argc, argv);
  window.screenshot = screenshot;
  // RunGame takes only `options`, so the window settings are handed over separately, ahead of the
  // call.
  app::WindowedLoop::SetWindowOptions(window);
  options.dataDir = dataDir;
  options.script = script;
  options.scriptGiven = scriptOption->count() > 0;
  const int status = app::RunGame(options);
  // In the browser a windowed run goes on after main returns and reports its status itself.
  if (status != app::WindowedLoop::kRunningInPage) app::WindowedLoop::ReportExit(status);
  return status;
}
