// Frame time of the windowed game at 540 x 960 offscreen, unpaced: the render sandbox with
// twenty cars and the HUD next to an empty frame of the same window (scene 1, which draws
// nothing yet). Each run plays 600 frames and reports its median frame; five runs each.
//   bench_frame_time --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>

#include "process_runner.h"

namespace {

void BM_FrameTime(benchmark::State& state) {
  const std::string data = benchsupport::TempDataDir();
  double median = 0.0, p95 = 0.0;
  int drawCalls = 0;
  for (auto _ : state) {
    benchsupport::ProcessResult r = benchsupport::Run({benchsupport::BuildPath("src/app/rovanta"), "--scene",
                                                       std::to_string(state.range(0)), "--frames", "600",
                                                       "--frame-stats", "--data-dir", data});
    size_t frames = 0;
    int triangles = 0;
    const size_t at = r.output.find("frame_ms");
    if (r.status != 0 || at == std::string::npos ||
        std::sscanf(r.output.c_str() + at, "frame_ms median %lf p95 %lf frames %zu draw_calls %d triangles %d",
                    &median, &p95, &frames, &drawCalls, &triangles) != 5) {
      state.SkipWithError("no frame figures from rovanta");
      return;
    }
    state.SetIterationTime(median / 1000.0);
  }
  state.counters["p95_ms"] = p95;
  state.counters["draw_calls"] = drawCalls;
}

}  // namespace

// 8: the sandbox (20 cars, HUD); 1: an empty scene in the same window.
BENCHMARK(BM_FrameTime)->Arg(8)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
