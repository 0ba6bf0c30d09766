// Budgets of the ball race at the level its registry row lists, its hardest (level 36: 68 chunks
// of the top mix, the most sliding obstacles; four rivals): the worst physics step of a race (< 1 ms), a race frame's game logic without rendering (< 100 µs), and building the road
// with its cars (< 30 ms; timed with the frame after it, which retires the old road and puts the
// new colliders into the physics world).
//
// The race is driven through the engine's input as a player would: the thumb held down, moved
// to the side of the next obstacle that has more room. A crash restarts the race as the scene
// does on its own. Times are the thread's CPU time, so that a busy machine taking the core away
// does not count as the game's cost.
//
// The frame budget is read from the frames that ran no physics step (one in six at 60 frames a
// second against 50 steps): those are the game's own logic — the race manager, the five cars,
// the rivals' rubber band, the sliding obstacles, the panel, the camera rig. The physics step is
// timed on its own: after each frame one extra step of the whole race world is run and timed.
// BALLRACE_BENCH_TRACE=1 prints every step over 0.3 ms with where in the race it came.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/stores.h"
#include "engine/time/time.h"
#include "minigames/ballrace/ball_race_scene.h"
#include "minigames/ballrace/data_manager.h"
#include "minigames/ballrace/game_manager.h"
#include "minigames/ballrace/obstacle_item.h"
#include "minigames/ballrace/player_controller.h"
#include "minigames/ballrace/road_item.h"
#include "minigames/ballrace/ui_game_ball_race.h"
#include "minigames/common/scene_list.h"
#include "support/bench_levels.h"
#include "support/bench_support.h"

namespace {

using benchsupport::AtLevel;
using benchsupport::BenchLevel;
using benchsupport::TempDataDir;
using benchsupport::ThreadSeconds;

using engine::Vector2;
using engine::Vector3;
using GameBallRace::GameManager;
using GameBallRace::GameState;

constexpr float kFrame = 1.f / 60.f;
constexpr int kRaceFrames = 60 * 40;  // forty seconds of racing per iteration

// The race scene alone at the hardest level, and a thumb that keeps it going.
class TopLevelRace {
 public:
  TopLevelRace() {
    engine::Stores::Open(data_.path());
    minigames::RegisterScenes(
        {{GameBallRace::BallRaceScene::kBuildIndex, GameBallRace::BallRaceScene::Build}});
    GameBallRace::DataManager::SetPlayerLevel(level_);
    engine::SceneManager::LoadSceneImmediate(GameBallRace::BallRaceScene::kBuildIndex);
    engine_.RunFrame(kFrame);
  }
  ~TopLevelRace() { engine::Stores::Close(); }

  static GameManager* game() { return GameManager::m_Instance; }
  bool ready() const { return game() && game()->Chunks().size() == 68u && game()->m_Player; }
  int level() const { return level_; }
  engine::Engine& engine() { return engine_; }

  // A race running with the thumb down: from the start page, or after a crash's restart.
  void EnsureRacing() {
    GameManager* g = game();
    if (g->m_gameState == GameState::RunGame) return;
    if (held_) {
      input().PushPointerUp(0, thumb_);
      held_ = false;
    }
    while (game()->m_gameState != GameState::ReadyGame) engine_.RunFrame(kFrame);
    game()->m_uiGameBallRace->ButtonGameStart();
    while (game()->m_gameState != GameState::RunGame) engine_.RunFrame(kFrame);
    thumb_ = Vector2(540.f, 480.f);
    input().PushPointerMove(thumb_);
    input().PushPointerDown(0, thumb_);
    held_ = true;
    offset_ = -1000.f;
  }

  // Moves the thumb for this frame (before the frame runs).
  void Steer() {
    const engine::Camera* camera = engine::Camera::main();
    GameManager* g = game();
    if (!camera || !g->m_Player || !held_) return;
    const Vector3 car = g->m_Player->transform()->position();
    const float depth = camera->WorldToScreenPoint(car).z;
    const float fingerX = camera->ScreenToWorldPoint(Vector3(thumb_, depth)).x;
    if (offset_ < -999.f) offset_ = fingerX - car.x;
    const float target = NextLine(car);
    const Vector2 want(camera->WorldToScreenPoint(Vector3(target + offset_, car.y, car.z)));
    thumb_.x += std::clamp(want.x - thumb_.x, -40.f, 40.f);
    input().PushPointerMove(thumb_);
  }

 private:
  static engine::InputSystem& input() { return engine::InputSystem::Get(); }

  // The roomier side of the next obstacle ahead.
  static float NextLine(const Vector3& car) {
    float nearest = 1e9f, line = 0.f;
    for (engine::GameObject* chunk : game()->Chunks()) {
      const auto* road = chunk->GetComponent<GameBallRace::RoadItem>();
      const engine::GameObject* item = road ? road->ShownItem() : nullptr;
      if (!item || !item->CompareTag(GameManager::kObstacleTag)) continue;
      const Vector3 p = item->transform()->position();
      if (p.z < car.z || p.z - car.z > nearest) continue;
      nearest = p.z - car.z;
      line = p.x > 0.f ? -4.5f : 4.5f;
    }
    return line;
  }

  const int level_ = BenchLevel(GameBallRace::BallRaceScene::kBuildIndex);
  TempDataDir data_;
  engine::Engine engine_;
  Vector2 thumb_{540.f, 480.f};
  bool held_ = false;
  float offset_ = -1000.f;
};

void BM_WorstPhysicsStepTopLevelRace(benchmark::State& state) {
  TopLevelRace race;
  if (!race.ready()) {
    state.SkipWithError(AtLevel("race", race.level(), "did not come up with 68 chunks").c_str());
    return;
  }
  state.counters["level"] = race.level();
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  double worstOfAll = 0, total = 0;
  long steps = 0;
  for (auto _ : state) {
    double worst = 0;
    for (int i = 0; i < kRaceFrames; ++i) {
      state.PauseTiming();
      race.EnsureRacing();
      race.Steer();
      const GameBallRace::PlayerController* car = TopLevelRace::game()->m_Player.get();
      race.engine().RunFrame(kFrame);
      // A race rebuilt in this frame puts its new road into the physics world at the next
      // step: that is the road's build (timed below), not a step of the race.
      const bool rebuilt = TopLevelRace::game()->m_Player.get() != car;
      state.ResumeTiming();
      const double begin = ThreadSeconds();
      physics.FixedStep(engine::Time::kFixedDeltaTime);
      const double took = ThreadSeconds() - begin;
      if (rebuilt) continue;
      if (took > 0.3e-3 && std::getenv("BALLRACE_BENCH_TRACE")) {
        std::fprintf(stderr, "step %.3f ms in race %ld at frame %d z %.1f state %d\n", took * 1e3,
                     steps / kRaceFrames, i,
                     TopLevelRace::game()->m_Player->transform()->position().z,
                     static_cast<int>(TopLevelRace::game()->m_gameState));
      }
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
}
BENCHMARK(BM_WorstPhysicsStepTopLevelRace)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

void BM_RaceFrameLogicTopLevel(benchmark::State& state) {
  TopLevelRace race;
  if (!race.ready()) {
    state.SkipWithError(AtLevel("race", race.level(), "did not come up with 68 chunks").c_str());
    return;
  }
  state.counters["level"] = race.level();
  engine::PhysicsSystem& physics = engine::PhysicsSystem::Current();
  std::vector<double> logic;
  for (auto _ : state) {
    double sum = 0;
    int frames = 0;
    for (int i = 0; i < kRaceFrames; ++i) {
      state.PauseTiming();
      race.EnsureRacing();
      race.Steer();
      state.ResumeTiming();
      const uint64_t stepsBefore = physics.stepCount();
      const double begin = ThreadSeconds();
      race.engine().RunFrame(kFrame);
      const double took = ThreadSeconds() - begin;
      if (physics.stepCount() == stepsBefore &&
          TopLevelRace::game()->m_gameState == GameState::RunGame) {
        logic.push_back(took);
        sum += took;
        ++frames;
      }
    }
    state.SetIterationTime(frames ? sum / frames : 0.0);
  }
  std::sort(logic.begin(), logic.end());
  const auto at = [&](double q) {
    return logic.empty() ? 0.0 : logic[static_cast<std::size_t>(q * (logic.size() - 1))];
  };
  state.counters["median_logic_us"] = at(0.5) * 1e6;
  state.counters["p95_logic_us"] = at(0.95) * 1e6;
  state.counters["budget_us"] = 100.0;
}
BENCHMARK(BM_RaceFrameLogicTopLevel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

void BM_BuildTopLevelRoad(benchmark::State& state) {
  TopLevelRace race;
  if (!race.ready()) {
    state.SkipWithError(AtLevel("race", race.level(), "did not come up with 68 chunks").c_str());
    return;
  }
  state.counters["level"] = race.level();
  double worst = 0, worstWithFrame = 0;
  for (auto _ : state) {
    const double begin = ThreadSeconds();
    TopLevelRace::game()->GameReset();
    const double built = ThreadSeconds() - begin;
    // The frame after: the old road goes, the new colliders enter the physics world.
    race.engine().RunFrame(kFrame);
    const double took = ThreadSeconds() - begin;
    worst = std::max(worst, built);
    worstWithFrame = std::max(worstWithFrame, took);
    state.SetIterationTime(took);
  }
  state.counters["worst_build_ms"] = worst * 1e3;
  state.counters["worst_build_and_frame_ms"] = worstWithFrame * 1e3;
  state.counters["budget_ms"] = 30.0;
}
BENCHMARK(BM_BuildTopLevelRoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
