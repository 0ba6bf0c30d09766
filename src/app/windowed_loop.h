#pragma once
// The windowed game: the portrait window, the renderer and sound attached to the engine, and
// the paced frame loop (or a single screenshot of the real GL path).

#include <filesystem>
#include <functional>
#include <optional>

namespace engine {
class Engine;
}

namespace app {

struct Options;

// What the command line asks of the window (kept apart from Options, which headless runs share).
struct WindowOptions {
  std::filesystem::path screenshot;  // write one PNG of the frame at `at` seconds, then exit
  double at = 0.0;
  int width = 540;
  int height = 960;
  bool frameStats = false;  // print frame-time figures at exit (benchmarks)
  double statsAfter = 0.0;  // with frameStats: count only the frames after this much game time
};

class WindowedLoop {
 public:
  // Set by main() before RunGame.
  static void SetWindowOptions(const WindowOptions& options);
  static const WindowOptions& windowOptions();

  // Opens the window, loads the start scene and runs until quit (or the frame / time limit).
  // Once the window is open, `dataChecked` (if given) says whether the shipped data is sound: a
  // launch checks it on the preload worker while the window opens. When it is not, the window
  // shows the data-error screen instead of the start scene and the run's status is kDataBroken.
  // A run that played to its end closes the stores and ends the process on the spot with its
  // status; a screenshot or a failure returns its exit status after a full teardown.
  // In the browser a run's frames are called by the page: Run returns kRunningInPage at once,
  // and the run's status reaches the page (ReportExit) when it ends.
  static int Run(engine::Engine& engine, const Options& options,
                 const std::function<bool()>& dataChecked = {});
  static constexpr int kRunningInPage = -1;
  // Hands the run's exit status to the page (window.rovantaExitStatus); nothing natively.
  static void ReportExit(int status);
  // With a screenshot asked for: plays a scenario in the hidden window, `play` running it with
  // the frame function it is given, then writes the PNG of the frame after its last line.
  // Returns the scenario's status, or the screenshot's failure.
  using PlayScenario = std::function<int(const std::function<void()>& runFrame)>;
  static int RunScenarioScreenshot(engine::Engine& engine, const PlayScenario& play);
};

}  // namespace app
