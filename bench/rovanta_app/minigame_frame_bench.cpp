// One headless frame of each mini-game scene of the build list, three seconds after it was
// built (the countdown running, the level laid out), standalone as `--scene N` runs it. Scenes
// whose content is not built yet load empty and show as such in the objects counter. The
// rendered frame of the same scenes is bench_frame_time's BM_MiniGameFrame.
//   bench_minigame_frame_bench --benchmark_counters_tabular=true

#include <benchmark/benchmark.h>

#include "app/build_list.h"
#include "app/game_app.h"
#include "app/mini_games.h"
#include "engine/core/engine.h"
#include "engine/core/preload.h"
#include "engine/store/stores.h"
#include "minigames/common/mini_game_registry.h"
#include "support/bench_support.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

void MiniGameFrame(benchmark::State& state) {
  const int scene = static_cast<int>(state.range(0));
  benchsupport::TempDataDir data;
  {
    engine::Engine engine;
    engine::Stores::Open(data.path());
    app::RegisterBuildList();
    if (!app::StartFirstScene(scene)) {
      state.SkipWithError("the scene could not be built");
    } else {
      for (int i = 0; i < 3 * 60; ++i) engine.RunFrame(kFrame);
      for (auto _ : state) engine.RunFrame(kFrame);
      state.counters["objects"] = static_cast<double>(engine.objectCount());
    }
    engine.DispatchQuit();
    engine::Stores::Close();
  }
  engine::WaitForPreloads();
}
// One per registry row, by scene: 1 drift, 2 pick-up, 3 ball race, 4 wheel scale, 5 match 3D.
void EachMiniGameScene(benchmark::internal::Benchmark* bench) {
  app::RegisterMiniGames();
  for (const minigames::MiniGameRow& row : minigames::MiniGameRegistry::Rows()) bench->Arg(row.buildIndex);
}
BENCHMARK(MiniGameFrame)->Apply(EachMiniGameScene)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
