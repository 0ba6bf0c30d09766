// Frame time of the windowed game at 540 x 960 offscreen, unpaced, each frame timed to the end
// of its GPU work: the hub with twenty cars on the track next to an empty frame of the same
// window (the empty developer scene, 10: the engine's loop, the clear and the swap, no draw
// call). The hub's data folder is seeded first by a headless scenario (all twenty cars owned,
// the tutorial done); its figures count the frames after every car is placed. The two are run in
// turn, five times each; the benchmark's time is the hub's median frame and the counters give
// the empty frame's and the ratio, and the draw calls split into the 3D pass's and the UI's.
// BM_MiniGameFrame gives the same figures for each mini-game scene.
//   bench_frame_time --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "process_runner.h"

namespace {

constexpr int kRounds = 5;

constexpr int kEmptyScene = 10;

struct FrameFigures {
  double median = 0.0, p95 = 0.0;
  int drawCalls = 0;
  int sceneDrawCalls = 0;  // the 3D pass's share; the rest are the UI's
};

bool RunFrames(benchmark::State& state, const std::vector<std::string>& argv, FrameFigures& out) {
  benchsupport::ProcessResult r = benchsupport::Run(argv);
  size_t frames = 0;
  int triangles = 0;
  const size_t at = r.output.find("frame_ms");
  if (r.status != 0 || at == std::string::npos ||
      std::sscanf(r.output.c_str() + at,
                  "frame_ms median %lf p95 %lf frames %zu draw_calls %d triangles %d "
                  "scene_draw_calls %d",
                  &out.median, &out.p95, &frames, &out.drawCalls, &triangles,
                  &out.sceneDrawCalls) != 6) {
    state.SkipWithError("no frame figures from rovanta");
    return false;
  }
  return true;
}

// The draw calls of the last frame, the 3D pass's and the UI's, and the UI's share.
void CountDrawCalls(benchmark::State& state, const FrameFigures& f) {
  state.counters["draw_calls"] = f.drawCalls;
  state.counters["scene_draw_calls"] = f.sceneDrawCalls;
  state.counters["ui_draw_calls"] = f.drawCalls - f.sceneDrawCalls;
  state.counters["ui_share"] =
      f.drawCalls > 0 ? static_cast<double>(f.drawCalls - f.sceneDrawCalls) / f.drawCalls : 0.0;
}

// A data folder whose player owns all twenty cars and has finished the tutorial.
std::string SeededHub(benchmark::State& state) {
  const std::string data = benchsupport::TempDataDir();
  const std::string script = data + "/seed.scn";
  std::ofstream(script) << "set save OwnCarList [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, "
                           "15, 16, 17, 18, 19]\n"
                           "set save InitGold true\n"
                           "set save Gold \"1000000\"\n"
                           "set pref GuideFinish 3\n"
                           "frames 1\n";
  benchsupport::ProcessResult r =
      benchsupport::Run({benchsupport::BuildPath("src/app/rovanta"), "--headless", "--script",
                         script, "--data-dir", data});
  if (r.status != 0) state.SkipWithError("seeding the hub's data folder failed");
  return data;
}

void BM_HubFrameNextToEmptyFrame(benchmark::State& state) {
  const std::string rovanta = benchsupport::BuildPath("src/app/rovanta");
  const std::string hubData = SeededHub(state);
  // The cars are placed half a second apart: all twenty are on the track after ten seconds.
  const std::vector<std::string> hub = {
      rovanta,         "--scene",       "0",  "--seconds",  "14",
      "--frame-stats", "--stats-after", "11", "--data-dir", hubData};
  const std::vector<std::string> empty = {rovanta,
                                          "--scene",
                                          std::to_string(kEmptyScene),
                                          "--seconds",
                                          "3",
                                          "--frame-stats",
                                          "--stats-after",
                                          "1",
                                          "--data-dir",
                                          benchsupport::TempDataDir()};
  std::vector<double> hubMs, hubP95, emptyMs;
  FrameFigures h, e;
  for (auto _ : state) {
    for (int i = 0; i < kRounds; ++i) {
      if (!RunFrames(state, hub, h) || !RunFrames(state, empty, e)) return;
      if (e.drawCalls != 0) {
        state.SkipWithError("the empty frame draws: it is no yardstick");
        return;
      }
      hubMs.push_back(h.median);
      hubP95.push_back(h.p95);
      emptyMs.push_back(e.median);
    }
    state.SetIterationTime(benchsupport::Median(hubMs) / 1000.0);
  }
  state.counters["p95_ms"] = benchsupport::Median(hubP95);
  CountDrawCalls(state, h);
  state.counters["empty_ms"] = benchsupport::Median(emptyMs);
  state.counters["ratio"] = benchsupport::Median(hubMs) / benchsupport::Median(emptyMs);
}

// One mini-game scene standalone (`--scene N`), the frames after its first three seconds; the
// median of three runs, and its draw calls.
void BM_MiniGameFrame(benchmark::State& state) {
  const std::vector<std::string> game = {benchsupport::BuildPath("src/app/rovanta"),
                                         "--scene",
                                         std::to_string(state.range(0)),
                                         "--seconds",
                                         "6",
                                         "--frame-stats",
                                         "--stats-after",
                                         "3",
                                         "--data-dir",
                                         benchsupport::TempDataDir()};
  std::vector<double> ms, p95;
  FrameFigures f;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      if (!RunFrames(state, game, f)) return;
      ms.push_back(f.median);
      p95.push_back(f.p95);
    }
    state.SetIterationTime(benchsupport::Median(ms) / 1000.0);
  }
  state.counters["p95_ms"] = benchsupport::Median(p95);
  CountDrawCalls(state, f);
}

}  // namespace

BENCHMARK(BM_MiniGameFrame)->DenseRange(1, 5)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_HubFrameNextToEmptyFrame)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
