// Cost of the frame loop itself: an empty frame, many updating components, many pending
// delayed calls.

#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

class Spinner : public engine::Component {
 public:
  float angle = 0;
  void Update() override { angle += 1.f; }
};

// Keeps a fixed number of delayed calls pending: each one re-arms itself when it fires.
class Timers : public engine::Component {
 public:
  void Arm(float delay) {
    DelayCall(delay, [this] { Arm(600.f); });
  }
};

void EmptyFrame(benchmark::State& state) {
  engine::Engine engine;
  for (auto _ : state) engine.RunFrame(kFrame);
}
BENCHMARK(EmptyFrame);

void ThousandUpdatingComponents(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < 1000; ++i) engine::GameObject::Create("S")->AddComponent<Spinner>();
  engine.RunFrame(kFrame);
  for (auto _ : state) engine.RunFrame(kFrame);
}
BENCHMARK(ThousandUpdatingComponents);

void TenThousandPendingDelayedCalls(benchmark::State& state) {
  engine::Engine engine;
  auto* host = engine::GameObject::Create("Host")->AddComponent<Timers>();
  // Spread over ten minutes, so that about one fires (and re-arms) every third frame.
  for (int i = 0; i < 10000; ++i) host->Arm(0.06f * static_cast<float>(i + 1));
  engine.RunFrame(kFrame);
  for (auto _ : state) engine.RunFrame(kFrame);
  state.counters["pending"] = static_cast<double>(engine.sequences().runningCount());
}
BENCHMARK(TenThousandPendingDelayedCalls);

}  // namespace

BENCHMARK_MAIN();
