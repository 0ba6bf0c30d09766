// Budgets of the wheel-scale race at the level its registry row lists (level 10: six floors in
// each lane), reached from the hub as a player reaches it: the worst physics step while both cars race over the floors (< 1 ms),
// the game logic of a race frame without rendering (< 100 µs), and building the six floors of
// both lanes (< 30 ms). Times are the thread's CPU time, so a busy machine taking the core away
// does not count as the work's cost.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "hub/project_mgr.h"
#include "minigames/common/mini_game.h"
#include "minigames/common/scene_list.h"
#include "minigames/wheelscale/floor_pieces.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"
#include "minigames/wheelscale/wheel_scale_rules.h"
#include "minigames/wheelscale/wheel_scale_scene.h"
#include "minigames/wheelscale/wheel_scale_ui_mgr.h"
#include "support/bench_levels.h"
#include "support/bench_support.h"

namespace {

using benchsupport::AtLevel;
using benchsupport::TempDataDir;
using benchsupport::ThreadSeconds;

using WheelScale::WheelScaleGameMgr;

constexpr float kFrame = 1.f / 60.f;

// The hub, then the race at the row's level through the loading scene, its lanes built and the
// countdown over.
class RowLevelRace {
 public:
  RowLevelRace() {
    engine::Stores::Open(data_.path());
    minigames::RegisterScenes({
        {minigames::SceneIndex(Rovanta::MiniGame::Main), Rovanta::HubScene::Build},
        {WheelScale::WheelScaleScene::kBuildIndex, WheelScale::WheelScaleScene::Build},
        {minigames::SceneIndex(Rovanta::MiniGame::Loading), Rovanta::LoadingScene::Build},
    });
    engine::SceneManager::LoadSceneImmediate(0);
    engine_.RunFrame(kFrame);
    if (!Rovanta::ProjectMgr::instance) return;
    // The rotation's position of the game at that level (level 10: the 49th game).
    Rovanta::ProjectMgr::instance->MiniGameIndex =
        Rovanta::kMiniGameCount * (level_ - 1) + WheelScale::WheelScaleScene::kBuildIndex;
    Rovanta::ProjectMgr::instance->LoadLoadingScene();
    for (int i = 0; i < 60 * 20 && !Built(); ++i) engine_.RunFrame(kFrame);
    if (!Built()) return;
    for (int i = 0; i < 30; ++i) engine_.RunFrame(kFrame);
    WheelScale::WheelScaleUIMgr::instance->OnBtnPlayClick();
    for (int i = 0; i < 60 * 5 && !WheelScaleGameMgr::instance->IsStartMove(); ++i)
      engine_.RunFrame(kFrame);
    ready_ = WheelScaleGameMgr::instance->IsStartMove() &&
             WheelScaleGameMgr::instance->floorCount() == 6;
  }
  ~RowLevelRace() { engine::Stores::Close(); }

  static bool Built() {
    const WheelScaleGameMgr* game = WheelScaleGameMgr::instance;
    return game && game->lanesBuilt();
  }
  bool ready() const { return ready_; }
  int level() const { return level_; }
  // The player's wheels swing between small and big every second, as in a race, so the
  // vehicle's wheels are rebuilt and the car climbs and rolls.
  void Drive(int frame) {
    WheelScaleGameMgr* game = WheelScaleGameMgr::instance;
    if (game && frame % 30 == 0) game->SetScaleParam((frame / 30) % 2 ? 1.2f : 0.f);
  }
  engine::Engine& engine() { return engine_; }

 private:
  const int level_ = benchsupport::BenchLevel(WheelScale::WheelScaleScene::kBuildIndex);
  TempDataDir data_;
  engine::Engine engine_;
  bool ready_ = false;
};

void BM_WorstPhysicsStepSixFloorsBothCars(benchmark::State& state) {
  RowLevelRace race;
  if (!race.ready()) {
    state.SkipWithError(AtLevel("race", race.level(), "did not come up with six floors").c_str());
    return;
  }
  state.counters["level"] = race.level();
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  double worstOfAll = 0, total = 0;
  long steps = 0;
  int frame = 0;
  for (auto _ : state) {
    double worst = 0;
    // One second of racing in frames one fixed step long: each frame runs exactly one physics
    // step (with the cars' drive before it and the trigger hooks after), so its time bounds the
    // step's from above.
    for (int i = 0; i < 50; ++i, ++frame) {
      race.Drive(frame);
      const uint64_t before = physics.stepCount();
      const double begin = ThreadSeconds();
      race.engine().RunFrame(engine::Time::kFixedDeltaTime);
      const double took = ThreadSeconds() - begin;
      if (physics.stepCount() != before + 1) continue;
      worst = std::max(worst, took);
      total += took;
      ++steps;
    }
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(worst);
  }
  state.counters["worst_step_ms"] = worstOfAll * 1e3;
  state.counters["mean_step_us"] = steps ? total / static_cast<double>(steps) * 1e6 : 0.0;
  state.counters["budget_ms"] = 1.0;
  // How far the race got, to show the cars were driving.
  state.counters["player_progress"] = WheelScaleGameMgr::instance->playerRate();
  state.counters["ai_progress"] = WheelScaleGameMgr::instance->aiRate();
}
BENCHMARK(BM_WorstPhysicsStepSixFloorsBothCars)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

void BM_RaceFrameGameLogic(benchmark::State& state) {
  RowLevelRace race;
  if (!race.ready()) {
    state.SkipWithError(AtLevel("race", race.level(), "did not come up with six floors").c_str());
    return;
  }
  state.counters["level"] = race.level();
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  double worstOfAll = 0, total = 0;
  long frames = 0;
  int frame = 0;
  for (auto _ : state) {
    double worst = 0;
    // Frames a tenth as long as a fixed step: most run no physics, only the game's updates,
    // its sequences and tweens, the UI and the input. Those are the ones timed.
    for (int i = 0; i < 120; ++i, ++frame) {
      race.Drive(frame);
      const uint64_t before = physics.stepCount();
      const double begin = ThreadSeconds();
      race.engine().RunFrame(engine::Time::kFixedDeltaTime * 0.1f);
      const double took = ThreadSeconds() - begin;
      if (physics.stepCount() != before) continue;
      worst = std::max(worst, took);
      total += took;
      ++frames;
    }
    worstOfAll = std::max(worstOfAll, worst);
    state.SetIterationTime(worst);
  }
  state.counters["worst_frame_us"] = worstOfAll * 1e6;
  state.counters["mean_frame_us"] = frames ? total / static_cast<double>(frames) * 1e6 : 0.0;
  state.counters["budget_us"] = 100.0;
}
BENCHMARK(BM_RaceFrameGameLogic)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(20);

void BM_BuildSixFloorsInBothLanes(benchmark::State& state) {
  TempDataDir data;
  engine::Stores::Open(data.path());
  engine::Engine engine;
  std::string error;
  const std::optional<WheelScale::FloorPieces> pieces = WheelScale::FloorPieces::Load(&error);
  if (!pieces) {
    state.SkipWithError(error.c_str());
    engine::Stores::Close();
    return;
  }
  const std::vector<engine::Prefab> prefabs = pieces->Prefabs();
  const engine::Prefab end = WheelScale::FloorPieces::MakePrefab(pieces->end);
  int draw = 0;
  double worst = 0;
  for (auto _ : state) {
    std::vector<engine::GameObject*> lanes;
    const double begin = ThreadSeconds();
    for (int lane = 0; lane < 2; ++lane) {
      engine::GameObject* root = engine::GameObject::Create("Lane");
      lanes.push_back(root);
      for (int i = 0; i < 6; ++i) {
        engine::GameObject* point =
            engine::GameObject::Create("floorPoint" + std::to_string(i + 1), root->transform());
        point->transform()->SetLocalPosition(
            engine::Vector3(0.f, 0.f, WheelScale::WheelScaleRules::FloorZ(i)));
        engine::GameObject* piece =
            engine::Instantiate(prefabs[static_cast<size_t>((draw + i) % 10)], point->transform());
        piece->transform()->SetLocalScale(engine::Vector3(WheelScaleGameMgr::kFloorScale));
      }
      engine::GameObject* finish = engine::Instantiate(end, root->transform());
      finish->transform()->SetLocalPosition(
          engine::Vector3(0.f, 0.f, WheelScale::WheelScaleRules::FloorZ(6)));
      finish->transform()->SetLocalScale(engine::Vector3(WheelScaleGameMgr::kFloorScale));
    }
    // The first physics step places every new collider.
    engine.RunFrame(engine::Time::kFixedDeltaTime);
    const double took = ThreadSeconds() - begin;
    worst = std::max(worst, took);
    state.SetIterationTime(took);
    state.PauseTiming();
    for (engine::GameObject* root : lanes) engine::Destroy(root);
    engine.RunFrame(0.f);
    draw += 3;
    state.ResumeTiming();
  }
  state.counters["worst_ms"] = worst * 1e3;
  state.counters["budget_ms"] = 30.0;
  engine::Stores::Close();
}
BENCHMARK(BM_BuildSixFloorsInBothLanes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
