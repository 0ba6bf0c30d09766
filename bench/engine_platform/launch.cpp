// Start-up of the whole process: the time from launch to the first frame on screen, and peak
// resident memory, for the game at a scene next to a bare SDL2 + GL window (bench_bare_window).
// The two are launched in turn, five times each, so a machine that slows down or speeds up
// during the run weighs on both alike; the benchmark's time is the game's median, and the
// counters give both medians and their ratios (the targets: first frame <= 1.3x, RSS <= 2x),
// the time from the game's last frame to its end (exit_ms) and its whole run (run_ms).
//   bench_launch --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>


#include "process_runner.h"

namespace {

constexpr int kRounds = 5;

// One launch: its first-frame time and peak RSS (MB); false with the reason set on failure.
bool Launch(benchmark::State& state, const std::vector<std::string>& argv,
            std::vector<double>& frameMs, std::vector<double>& rssMb, std::vector<double>& exitMs,
            std::vector<double>& runMs) {
  benchsupport::ProcessResult r = benchsupport::Run(argv);
  const double firstFrame = benchsupport::FirstFrameMs(r);
  if (r.status != 0 || firstFrame < 0.0) {
    state.SkipWithError(
        ("exit status " + std::to_string(r.status) + " or no first frame: " + argv[0]).c_str());
    return false;
  }
  frameMs.push_back(firstFrame);
  runMs.push_back(r.wallMs);
  rssMb.push_back(static_cast<double>(r.peakRssKb) / 1024.0);
  // The bare window prints no last frame: its whole run stands in.
  const double exit = benchsupport::ExitMs(r);
  exitMs.push_back(exit >= 0.0 ? exit : r.wallMs);
  return true;
}

void BM_FirstFrameNextToBareWindow(benchmark::State& state) {
  const std::vector<std::string> bare = {benchsupport::BuildPath("bench/bench_bare_window")};
  // One data folder for the five launches: the first is a first run, the others come back.
  const std::vector<std::string> game = {benchsupport::BuildPath("src/app/rovanta"),
                                         "--scene",
                                         std::to_string(state.range(0)),
                                         "--frames",
                                         "1",
                                         "--frame-stats",
                                         "--data-dir",
                                         benchsupport::TempDataDir()};
  std::vector<double> bareMs, bareRss, bareExit, bareRun, gameMs, gameRss, gameExit, gameRun;
  for (auto _ : state) {
    for (int i = 0; i < kRounds; ++i) {
      if (!Launch(state, bare, bareMs, bareRss, bareExit, bareRun) ||
          !Launch(state, game, gameMs, gameRss, gameExit, gameRun))
        return;
    }
    state.SetIterationTime(benchsupport::Median(gameMs) / 1000.0);
  }
  state.counters["bare_ms"] = benchsupport::Median(bareMs);
  state.counters["ratio"] = benchsupport::Median(gameMs) / benchsupport::Median(bareMs);
  state.counters["rss_MB"] = benchsupport::Median(gameRss);
  state.counters["bare_rss_MB"] = benchsupport::Median(bareRss);
  state.counters["rss_ratio"] = benchsupport::Median(gameRss) / benchsupport::Median(bareRss);
  // From the last frame to the process's end.
  state.counters["exit_ms"] = benchsupport::Median(gameExit);
  state.counters["run_ms"] = benchsupport::Median(gameRun);
}

}  // namespace

// 0: the hub; 8: the render sandbox (twenty cars and the HUD); 1: the drift race, the first
// mini-game standalone; 10: the empty developer scene (the engine's start and the window, no
// draw call).
BENCHMARK(BM_FirstFrameNextToBareWindow)
    ->Arg(0)
    ->Arg(8)
    ->Arg(1)
    ->Arg(10)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
