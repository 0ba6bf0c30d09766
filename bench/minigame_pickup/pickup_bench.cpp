// Budgets of the pick-up run: the worst physics step with all the traffic and trains of its
// busiest level (the slot its registry row lists) on the road (< 1 ms), a race frame run
// headless (< 100 µs for the game's logic; the frame timed here holds the physics step too, so
// it is an upper bound), and building a level from its file (< 30 ms: reading and checking the
// file, then the level's objects). Steps and frames are timed on the thread's CPU clock, so that
// a busy machine taking the core away mid-step does not count as the step's cost.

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
#include "engine/core/transform.h"
#include "engine/physics/path_follower.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "minigames/common/scene_list.h"
#include "minigames/pickup/enemy_car.h"
#include "minigames/pickup/enemy_train.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/level_builder.h"
#include "minigames/pickup/pickup_levels.h"
#include "minigames/pickup/pickup_scene.h"
#include "minigames/pickup/player_controller.h"
#include "support/bench_levels.h"
#include "support/bench_support.h"

namespace {

using benchsupport::TempDataDir;
using benchsupport::ThreadSeconds;

constexpr float kFrame = 1.f / 60.f;

// The crossings (traffic and trains) of each level slot of the level file, slot 1 first; none
// when the file cannot be read.
std::vector<size_t> CrossingsPerSlot() {
  std::string error;
  const auto levels = PickMeUp::PickupLevels::Load(&error);
  std::vector<size_t> crossings;
  if (levels) {
    for (const PickMeUp::LevelData& level : *levels) crossings.push_back(level.traffic.size() + level.trains.size());
  }
  return crossings;
}

// The run alone at the slot its registry row lists, with every crossing's traffic out on the road.
class BusyRoad {
 public:
  BusyRoad() {
    engine::Stores::Open(data_.path());
    minigames::RegisterScenes({{PickMeUp::PickMeUpScene::kBuildIndex, PickMeUp::PickMeUpScene::Build}});
    PickMeUp::GameManager::SetPlayerLevel(slot_);
    engine::SceneManager::LoadSceneImmediate(PickMeUp::PickMeUpScene::kBuildIndex);
    // Traffic runs before the race starts: ten seconds fill every crossing.
    Frames(600);
  }
  ~BusyRoad() { engine::Stores::Close(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.RunFrame(kFrame);
  }
  int movers() const {
    return static_cast<int>(engine::FindObjectsOfType<EnemyCar>().size() + engine::FindObjectsOfType<EnemyTrain>().size());
  }
  int slot() const { return slot_; }
  // The row's slot still has the most crossings of the level file (a new level can outdo it).
  bool busiest() const {
    const std::vector<size_t> crossings = CrossingsPerSlot();
    return slot_ >= 1 && static_cast<size_t>(slot_) <= crossings.size() &&
           crossings[static_cast<size_t>(slot_ - 1)] == *std::max_element(crossings.begin(), crossings.end());
  }
  engine::Engine& engine() { return engine_; }

 private:
  TempDataDir data_;
  engine::Engine engine_;
  const int slot_ = benchsupport::BenchLevel(PickMeUp::PickMeUpScene::kBuildIndex);
};

void BM_WorstPhysicsStepBusiestLevel(benchmark::State& state) {
  BusyRoad road;
  if (!road.busiest()) {
    state.SkipWithError("the registry row's pick-up slot is no longer the level file's busiest");
    return;
  }
  state.counters["slot"] = road.slot();
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  double worstOfAll = 0, total = 0;
  long steps = 0;
  int fewest = 1 << 30;
  for (auto _ : state) {
    double worst = 0;
    // Two seconds: a frame moves the traffic on, then one step is timed.
    for (int i = 0; i < 120; ++i) {
      road.Frames(1);
      const double begin = ThreadSeconds();
      physics.FixedStep(engine::Time::kFixedDeltaTime);
      const double took = ThreadSeconds() - begin;
      worst = std::max(worst, took);
      total += took;
      ++steps;
    }
    fewest = std::min(fewest, road.movers());
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(worst);
  }
  state.counters["cars_and_trains"] = fewest;
  state.counters["worst_step_ms"] = worstOfAll * 1e3;
  state.counters["mean_step_us"] = steps ? total / static_cast<double>(steps) * 1e6 : 0.0;
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_WorstPhysicsStepBusiestLevel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(15);

void BM_RaceFrameHeadless(benchmark::State& state) {
  BusyRoad road;
  if (!road.busiest()) {
    state.SkipWithError("the registry row's pick-up slot is no longer the level file's busiest");
    return;
  }
  state.counters["slot"] = road.slot();
  PickMeUp::GameManager* game = PickMeUp::GameManager::m_Instance;
  double total = 0, worstOfAll = 0;
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh race: the player's car held at the start (so nothing ends it), the rival and
    // the traffic driving, the panel and the camera following.
    game->GameReset();
    game->StartNewGame();
    road.Frames(20);
    if (game->mPlayer && game->mPlayer->mSplineController) game->mPlayer->mSplineController->Pause();
    state.ResumeTiming();
    double worst = 0, sum = 0;
    for (int i = 0; i < 120; ++i) {
      const double begin = ThreadSeconds();
      road.engine().RunFrame(kFrame);
      const double took = ThreadSeconds() - begin;
      worst = std::max(worst, took);
      sum += took;
    }
    total += sum;
    frames += 120;
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(sum / 120.0);
  }
  state.counters["mean_frame_us"] = frames ? total / static_cast<double>(frames) * 1e6 : 0.0;
  state.counters["worst_frame_us"] = worstOfAll * 1e6;
  state.counters["budget_us"] = 100.0;
}
BENCHMARK(BM_RaceFrameHeadless)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(10);

void BM_BuildLevelFromItsFile(benchmark::State& state) {
  BusyRoad road;
  if (!road.busiest()) {
    state.SkipWithError("the registry row's pick-up slot is no longer the level file's busiest");
    return;
  }
  state.counters["slot"] = road.slot();
  double worst = 0;
  for (auto _ : state) {
    const double begin = ThreadSeconds();
    std::string error;
    auto levels = PickMeUp::PickupLevels::Load(&error);
    if (!levels) {
      state.SkipWithError(error.c_str());
      return;
    }
    const auto templates =
        PickMeUp::LevelBuilder::Templates(std::make_shared<const std::vector<PickMeUp::LevelData>>(std::move(*levels)));
    engine::GameObject* level = engine::Instantiate(templates[static_cast<size_t>(road.slot() - 1)]);
    const double took = ThreadSeconds() - begin;
    worst = std::max(worst, took);
    state.SetIterationTime(took);
    state.PauseTiming();
    engine::DestroyImmediate(level);
    state.ResumeTiming();
  }
  state.counters["worst_build_ms"] = worst * 1e3;
  state.counters["budget_ms"] = 30.0;
}
BENCHMARK(BM_BuildLevelFromItsFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
