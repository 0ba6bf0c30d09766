// Budget of the 3D match table: the worst physics step while the forty objects of the level its
// registry row lists (level 4) fall onto the table at once and settle (< 1 ms), and for
// reference the whole frame meanwhile.
// Each iteration is one fresh table falling for three seconds; its time is the worst step (or
// frame) of that fall. Steps are timed on the thread's CPU clock, so that a busy machine taking
// the core away mid-step does not count as the step's cost; the wall-clock worst is reported too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "minigames/common/scene_list.h"
#include "minigames/match3d/game_manager.h"
#include "minigames/match3d/match3d_scene.h"
#include "support/bench_levels.h"
#include "support/bench_support.h"

namespace {

using benchsupport::AtLevel;
using benchsupport::TempDataDir;
using benchsupport::ThreadSeconds;

using Clock = std::chrono::steady_clock;

// Seconds of CPU time this thread has used.
constexpr float kFrame = 1.f / 60.f;
constexpr int kFallSteps = 150;   // three seconds of fixed steps
constexpr int kFallFrames = 180;  // three seconds of frames

// A data folder of its own for the life of the benchmark.
// The match scene alone at the row's level, its first table laid out.
class RowLevelTable {
 public:
  RowLevelTable() {
    engine::Stores::Open(data_.path());
    minigames::RegisterScenes({{Match3D::Match3DScene::kBuildIndex, Match3D::Match3DScene::Build}});
    Match3D::GameManager::SetPlayerLevel(level_);
    engine::SceneManager::LoadSceneImmediate(Match3D::Match3DScene::kBuildIndex);
    engine_.RunFrame(kFrame);
  }
  ~RowLevelTable() { engine::Stores::Close(); }

  bool ready() const {
    const Match3D::GameManager* game = Match3D::GameManager::m_Instance;
    return game && game->m_goParent && game->m_goParent->childCount() == 40;
  }
  // A new table of forty objects high over the old one's place; the old one goes at the end of
  // this frame.
  void NewTable() {
    Match3D::GameManager::m_Instance->GameReset();
    engine_.RunFrame(kFrame);
  }
  engine::Engine& engine() { return engine_; }
  int level() const { return level_; }

 private:
  const int level_ = benchsupport::BenchLevel(Match3D::Match3DScene::kBuildIndex);
  TempDataDir data_;
  engine::Engine engine_;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_WorstPhysicsStepTableFalling(benchmark::State& state) {
  RowLevelTable table;
  if (!table.ready()) {
    state.SkipWithError(AtLevel("table", table.level(), "did not come up with 40 objects").c_str());
    return;
  }
  state.counters["level"] = table.level();
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  double worstOfAll = 0, worstWall = 0, total = 0;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.NewTable();
    state.ResumeTiming();
    double worst = 0;
    for (int i = 0; i < kFallSteps; ++i) {
      const auto wallBegin = Clock::now();
      const double begin = ThreadSeconds();
      physics.FixedStep(engine::Time::kFixedDeltaTime);
      const double took = ThreadSeconds() - begin;
      worstWall = std::max(worstWall, Seconds(Clock::now() - wallBegin));
      worst = std::max(worst, took);
      total += took;
    }
    steps += kFallSteps;
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(worst);
  }
  state.counters["worst_step_ms"] = worstOfAll * 1e3;
  state.counters["worst_step_wall_ms"] = worstWall * 1e3;
  state.counters["mean_step_us"] = steps ? total / static_cast<double>(steps) * 1e6 : 0.0;
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_WorstPhysicsStepTableFalling)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

void BM_WorstFrameTableFalling(benchmark::State& state) {
  RowLevelTable table;
  if (!table.ready()) {
    state.SkipWithError(AtLevel("table", table.level(), "did not come up with 40 objects").c_str());
    return;
  }
  state.counters["level"] = table.level();
  double worstOfAll = 0;
  for (auto _ : state) {
    state.PauseTiming();
    table.NewTable();
    state.ResumeTiming();
    double worst = 0;
    for (int i = 0; i < kFallFrames; ++i) {
      const double begin = ThreadSeconds();
      table.engine().RunFrame(kFrame);
      worst = std::max(worst, ThreadSeconds() - begin);
    }
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(worst);
  }
  state.counters["worst_frame_ms"] = worstOfAll * 1e3;
}
BENCHMARK(BM_WorstFrameTableFalling)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
