// One headless frame of the hub with twenty cars on the road: every car's path follower and
// economy, the garage and the app driver, with the gold each paid lap writes to the save store.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "hub/game_mgr.h"
#include "hub/hub_scene.h"
#include "hub/loading_scene.h"
#include "support/bench_support.h"

namespace {

using benchsupport::TempDataDir;

constexpr float kFrame = 1.f / 60.f;

// A data folder of its own for the life of the benchmark.
void HubFrameTwentyCars(benchmark::State& state) {
  TempDataDir data;
  engine::Engine engine;
  engine::Stores::Open(data.path());
  engine::SceneManager::Register(0, "Main", Rovanta::HubScene::Build);
  engine::SceneManager::Register(6, "Loading", Rovanta::LoadingScene::Build);
  std::vector<int> cars(20);
  std::iota(cars.begin(), cars.end(), 0);
  engine::SaveStore::Save("OwnCarList", cars);
  engine::PlayerPrefs::SetInt("GuideFinish", 3);
  engine::SceneManager::LoadSceneImmediate(0);
  // All twenty are on the road after 9.5 s; a minute in, laps and refuel stops are spread out.
  for (int i = 0; i < 60 * 60; ++i) engine.RunFrame(kFrame);
  if (Rovanta::GameMgr::instance->carCtrlDic.size() != cars.size()) {
    state.SkipWithError("not every car is on the road");
    return;
  }
  for (auto _ : state) engine.RunFrame(kFrame);
  state.counters["cars"] = static_cast<double>(Rovanta::GameMgr::instance->carCtrlDic.size());
  engine::Stores::Close();
}
BENCHMARK(HubFrameTwentyCars)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
