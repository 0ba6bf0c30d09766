// Budgets of the drift race: the worst physics step with the player and every rival racing, on
// every level's road (< 1 ms: a road with few cars can still be the slowest, by its ground and
// triggers), and on its busiest road (the level its registry row lists; level 11, the most
// rivals, corners and obstacles) a race
// frame's whole work without rendering, game logic and physics together (< 100 us), and
// building a road from its file (< 30 ms: reading the file, making the road's meshes, colliders,
// triggers and level data). Times are the thread's CPU time, so a busy machine taking the core
// away mid-step does not count; the wall-clock worst is reported too.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "minigames/common/scene_list.h"
#include "minigames/drift/data_manager.h"
#include "minigames/drift/dirft_race_scene.h"
#include "minigames/drift/drift_look.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/drift/game_manager.h"
#include "minigames/drift/race_manager.h"
#include "minigames/drift/ui_dirft_race.h"
#include "support/bench_levels.h"
#include "support/bench_support.h"

namespace {

using benchsupport::TempDataDir;
using benchsupport::ThreadSeconds;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

constexpr float kFrame = 1.f / 60.f;
// Frames of racing measured per race: from "GO!" until the first corner, every car on the road
// and the field still bunched.
constexpr int kRaceFrames = 180;

int BusiestLevel() { return benchsupport::BenchLevel(gameDirft::DirftRaceScene::kBuildIndex); }

// The drift scene alone on one level's road (the busiest unless told), the tip already seen.
class BusiestRace {
 public:
  explicit BusiestRace(int level = BusiestLevel()) {
    engine::Stores::Open(data_.path());
    minigames::RegisterScenes({{gameDirft::DirftRaceScene::kBuildIndex, gameDirft::DirftRaceScene::Build}});
    engine::PlayerPrefs::SetInt(gameDirft::DataManager::kLevelKey, level);
    gameDirft::DataManager::SetGameDirftTips(1);
    engine::SceneManager::LoadSceneImmediate(gameDirft::DirftRaceScene::kBuildIndex);
    engine_.RunFrame(kFrame);
    engine_.RunFrame(kFrame);
  }
  ~BusiestRace() { engine::Stores::Close(); }

  // The player and the level's rivals are on the grid.
  bool ready(size_t cars = 6) const {
    const RaceManager* race = RaceManager::m_Instance;
    return race && race->Players.size() == cars;
  }
  // A fresh race on the same road, run to "GO!".
  bool NewRace() {
    gameDirft::GameManager::m_Instance->GameReset();
    engine_.RunFrame(kFrame);
    // A car that went off a short first straight in the race before may have a reset queued,
    // which sets the start page up again mid-countdown: start again after it.
    for (int i = 0; i < 800; ++i) {
      if (!UIDirftRace::m_Instance->isFirst) UIDirftRace::m_Instance->ButtonGameStart();
      engine_.RunFrame(kFrame);
      if (gameDirft::GameManager::m_Instance->m_gameState == gameDirft::GameState::RunGame) return true;
    }
    return false;
  }
  engine::Engine& engine() { return engine_; }

 private:
  TempDataDir data_;
  engine::Engine engine_;
};

void BM_WorstPhysicsStepBusiestRace(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  BusiestRace race(level);
  std::string error;
  const auto roads = gameDirft::DriftRoads::Load(&error);
  if (!roads || !race.ready(static_cast<size_t>((*roads)[static_cast<size_t>(level - 1)].rivals + 1))) {
    state.SkipWithError("the road did not come up with its cars");
    return;
  }
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  double worstOfAll = 0, worstWall = 0, total = 0;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!race.NewRace()) {
      state.SkipWithError("the race did not start");
      return;
    }
    state.ResumeTiming();
    double worst = 0;
    for (int i = 0; i < kRaceFrames; ++i) {
      state.PauseTiming();
      race.engine().RunFrame(kFrame);
      state.ResumeTiming();
      // One more step of the world as the race stands: six cars on the road among its pads,
      // obstacles and triggers.
      const auto wallBegin = Clock::now();
      const double begin = ThreadSeconds();
      physics.FixedStep(engine::Time::kFixedDeltaTime);
      const double took = ThreadSeconds() - begin;
      worstWall = std::max(worstWall, Seconds(Clock::now() - wallBegin));
      worst = std::max(worst, took);
      total += took;
      ++steps;
    }
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(worst);
  }
  state.counters["worst_step_ms"] = worstOfAll * 1e3;
  state.counters["worst_step_wall_ms"] = worstWall * 1e3;
  state.counters["mean_step_us"] = steps ? total / static_cast<double>(steps) * 1e6 : 0.0;
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_WorstPhysicsStepBusiestRace)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10)->DenseRange(1, gameDirft::DriftRoads::kRoadCount);

void BM_RaceFrameNoRender(benchmark::State& state) {
  BusiestRace race;
  if (!race.ready()) {
    state.SkipWithError("the busiest road did not come up with six cars");
    return;
  }
  state.counters["level"] = BusiestLevel();
  double total = 0, worstOfAll = 0;
  long frames = 0;
  std::vector<double> all;
  for (auto _ : state) {
    state.PauseTiming();
    if (!race.NewRace()) {
      state.SkipWithError("the race did not start");
      return;
    }
    state.ResumeTiming();
    double sum = 0;
    for (int i = 0; i < kRaceFrames; ++i) {
      const double begin = ThreadSeconds();
      race.engine().RunFrame(kFrame);
      const double took = ThreadSeconds() - begin;
      sum += took;
      all.push_back(took);
      worstOfAll = std::max(worstOfAll, took);
    }
    total += sum;
    frames += kRaceFrames;
    state.SetIterationTime(sum / kRaceFrames);
  }
  state.counters["mean_frame_us"] = frames ? total / static_cast<double>(frames) * 1e6 : 0.0;
  if (!all.empty()) {
    std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
    state.counters["median_frame_us"] = all[all.size() / 2] * 1e6;
  }
  state.counters["worst_frame_us"] = worstOfAll * 1e6;
  state.counters["budget_us"] = 100.0;
}
BENCHMARK(BM_RaceFrameNoRender)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

void BM_BuildRoadFromFile(benchmark::State& state) {
  TempDataDir data;
  engine::Stores::Open(data.path());
  engine::Engine engine;
  engine.RunFrame(kFrame);
  const int level = BusiestLevel();
  double worst = 0;
  for (auto _ : state) {
    // From the file to the road's objects, meshes included (the first race on a road makes them).
    std::string error;
    const auto roads = gameDirft::DriftRoads::Load(&error);
    if (!roads) {
      state.SkipWithError(error.c_str());
      break;
    }
    const auto index = static_cast<size_t>(level - 1);
    const engine::Prefab prefab = gameDirft::DriftLook::RoadPrefab((*roads)[index], static_cast<int>(index));
    engine::GameObject* road = engine::Instantiate(prefab);
    benchmark::DoNotOptimize(road);
    state.PauseTiming();
    engine::DestroyImmediate(road);
    state.ResumeTiming();
  }
  (void)worst;
  engine::Stores::Close();
  state.counters["level"] = level;
  state.counters["budget_ms"] = 30.0;
}
BENCHMARK(BM_BuildRoadFromFile)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
