// Budgets of the pick-up run: the worst physics step with all the traffic and trains of its
// busiest level on the road (< 1 ms), a race frame run headless (< 100 µs for the game's logic;
// the frame timed here holds the physics step too, so it is an upper bound), and building a
// level from its file (< 30 ms: reading and checking the file, then the level's objects).
// Steps and frames are timed on the thread's CPU clock, so that a busy machine taking the core
// away mid-step does not count as the step's cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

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

namespace {

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr float kFrame = 1.f / 60.f;

class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rovanta-bench-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The level slot with the most crossings.
int BusiestSlot() {
  std::string error;
  const auto levels = PickMeUp::PickupLevels::Load(&error);
  if (!levels) return 10;
  size_t best = 0;
  int slot = 1;
  for (size_t i = 0; i < levels->size(); ++i) {
    const size_t n = (*levels)[i].traffic.size() + (*levels)[i].trains.size();
    if (n >= best) {
      best = n;
      slot = static_cast<int>(i) + 1;
    }
  }
  return slot;
}

// The run alone at its busiest slot, with every crossing's traffic out on the road.
class BusyRoad {
 public:
  BusyRoad() {
    engine::Stores::Open(data_.path());
    minigames::RegisterScenes({{PickMeUp::PickMeUpScene::kBuildIndex, PickMeUp::PickMeUpScene::Build}});
    slot_ = BusiestSlot();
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
  engine::Engine& engine() { return engine_; }

 private:
  TempDataDir data_;
  engine::Engine engine_;
  int slot_ = 10;
};

void BM_WorstPhysicsStepBusiestLevel(benchmark::State& state) {
  BusyRoad road;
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
  state.counters["slot"] = road.slot();
  state.counters["cars_and_trains"] = fewest;
  state.counters["worst_step_ms"] = worstOfAll * 1e3;
  state.counters["mean_step_us"] = steps ? total / static_cast<double>(steps) * 1e6 : 0.0;
  state.counters["budget_ms"] = 1.0;
}
BENCHMARK(BM_WorstPhysicsStepBusiestLevel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(15);

void BM_RaceFrameHeadless(benchmark::State& state) {
  BusyRoad road;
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
