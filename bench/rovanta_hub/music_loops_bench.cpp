// Composing a scene's music loop: done once per process, on the main thread when the scene's
// audio is built, so it adds to that scene's first load. Budget: under 50 ms a loop.

#include <benchmark/benchmark.h>

#include "services/music_loops.h"

namespace {

void BM_ComposeLoop(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    auto samples = Rovanta::MusicLoops::Make(name);
    benchmark::DoNotOptimize(samples.data());
  }
}

BENCHMARK_CAPTURE(BM_ComposeLoop, Hub, "Music/Hub")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComposeLoop, Loading, "Music/Loading")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComposeLoop, Drift, "Music/Drift")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ComposeLoop, Match3D, "Music/Match3D")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
