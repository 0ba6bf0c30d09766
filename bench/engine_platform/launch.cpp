// Start-up of the whole process: the time from launch to the first frame on screen, and peak
// resident memory, for the game at a scene next to two yardsticks: a bare SDL2 + GL window that
// only clears (bench_bare_window, "bare") and one that builds and draws the five draw states of
// a hub frame (bench_bare5_window, "bare5"). The three are launched in turn, five times each,
// so a machine that slows down or speeds up during the run weighs on all alike; the
// benchmark's time is the game's median, and the counters give the medians and the ratios
// (the targets: first frame <= 1.1x bare5, RSS <= 2x bare), the time from the game's last frame
// to its end (exit_ms) and its whole run (run_ms). Each scene runs warm and with Mesa's shader
// disk cache turned off (MESA_SHADER_CACHE_DISABLE=true, the second argument 1), which is a
// first launch as far as the driver is concerned.
// ROVANTA_LAUNCH_ROUNDS sets the launches of each (default 5; a noisy machine needs more).
//   bench_launch --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "process_runner.h"

namespace {

int Rounds() {
  const char* rounds = std::getenv("ROVANTA_LAUNCH_ROUNDS");
  const int n = rounds ? std::atoi(rounds) : 0;
  return n > 0 ? n : 5;
}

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

// Sets an environment variable for the benchmark's children, and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

void BM_FirstFrameNextToBareWindow(benchmark::State& state) {
  const bool cold = state.range(1) != 0;
  ScopedEnv cache("MESA_SHADER_CACHE_DISABLE", cold ? "true" : nullptr);
  const std::vector<std::string> bare = {benchsupport::BuildPath("bench/bench_bare_window")};
  const std::vector<std::string> bare5 = {benchsupport::BuildPath("bench/bench_bare5_window")};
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
  std::vector<double> bare5Ms, bare5Rss, bare5Exit, bare5Run;
  for (auto _ : state) {
    for (int i = 0, rounds = Rounds(); i < rounds; ++i) {
      if (!Launch(state, bare, bareMs, bareRss, bareExit, bareRun) ||
          !Launch(state, bare5, bare5Ms, bare5Rss, bare5Exit, bare5Run) ||
          !Launch(state, game, gameMs, gameRss, gameExit, gameRun))
        return;
    }
    state.SetIterationTime(benchsupport::Median(gameMs) / 1000.0);
  }
  state.counters["bare_ms"] = benchsupport::Median(bareMs);
  state.counters["ratio"] = benchsupport::Median(gameMs) / benchsupport::Median(bareMs);
  state.counters["bare5_ms"] = benchsupport::Median(bare5Ms);
  state.counters["ratio5"] = benchsupport::Median(gameMs) / benchsupport::Median(bare5Ms);
  state.counters["rss_MB"] = benchsupport::Median(gameRss);
  state.counters["bare_rss_MB"] = benchsupport::Median(bareRss);
  state.counters["rss_ratio"] = benchsupport::Median(gameRss) / benchsupport::Median(bareRss);
  // From the last frame to the process's end.
  state.counters["exit_ms"] = benchsupport::Median(gameExit);
  state.counters["run_ms"] = benchsupport::Median(gameRun);
}

}  // namespace

// The scene: 0 the hub; 8 the render sandbox (twenty cars and the HUD); 1 the drift race, the
// first mini-game standalone; 10 the empty developer scene (the engine's start and the window,
// no draw call). Then 0 warm, 1 without the driver's shader cache.
BENCHMARK(BM_FirstFrameNextToBareWindow)
    ->ArgNames({"scene", "cold"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({8, 0})
    ->Args({1, 0})
    ->Args({10, 0})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
