// Start-up of the whole process: the time from launch to the first frame on screen (the
// benchmark's time), the time to exit after that one frame, and peak resident memory; for the
// game at the render sandbox (twenty cars and the HUD) and at the hub, next to a bare SDL2 + GL
// window (bench_bare_window) measured in the same run. Five repetitions each; read the medians.
//   bench_launch --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include "process_runner.h"

namespace {

void RunProcess(benchmark::State& state, std::vector<std::string> argv) {
  long rss = 0;
  double exitMs = 0.0;
  for (auto _ : state) {
    benchsupport::ProcessResult r = benchsupport::Run(argv);
    const double firstFrame = benchsupport::FirstFrameMs(r);
    if (r.status != 0 || firstFrame < 0.0) {
      state.SkipWithError(("exit status " + std::to_string(r.status) + " or no first frame: " + argv[0]).c_str());
      return;
    }
    state.SetIterationTime(firstFrame / 1000.0);
    rss = r.peakRssKb;
    exitMs = r.wallMs;
  }
  state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1024.0;
  state.counters["exit_ms"] = exitMs;
}

void BM_BareWindow(benchmark::State& state) { RunProcess(state, {benchsupport::BuildPath("bench/bench_bare_window")}); }

void BM_RovantaFirstFrame(benchmark::State& state) {
  const std::string data = benchsupport::TempDataDir();
  RunProcess(state, {benchsupport::BuildPath("src/app/rovanta"), "--scene", std::to_string(state.range(0)),
                     "--frames", "1", "--frame-stats", "--data-dir", data});
}

}  // namespace

BENCHMARK(BM_BareWindow)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// 8: the render sandbox; 0: the hub; 1: a scene that draws nothing yet (the window alone).
BENCHMARK(BM_RovantaFirstFrame)->Arg(8)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
