// Cost of running tweens in the frame loop: 1,000 tweens of mixed kinds, the same spread over
// sequences, and the loop with the same objects and no tweens for comparison. Also counts heap
// allocations per frame, which the steady state should not need.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/transform_tweens.h"

namespace {

long g_allocations = 0;

}  // namespace

// Counting replacements of the global allocation functions (GCC cannot see that they pair up).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kLong = 1e7f;  // seconds: nothing ends while we measure
constexpr int kCount = 1000;

struct Value {
  float v = 0;
};

// One of five kinds for the i-th object, so the mix covers every write path.
engine::Tween MakeTween(engine::Transform* t, Value* value, int i) {
  switch (i % 5) {
    case 0:
      return engine::DOLocalMove(t, engine::Vector3(1, 2, 3), kLong);
    case 1:
      return engine::DOScaleY(t, 2.f, kLong).SetEase(engine::Ease::OutSine);
    case 2:
      return engine::DORotateRelative(t, engine::Vector3(0, 0, 1), 3660.f, kLong);
    case 3:
      return engine::DOLocalRotate(t, engine::Vector3(0, 0, 90), kLong);
    default:
      return engine::DOTween::To(
          t, [value] { return value->v; }, [value](float v) { value->v = v; }, 1.f, kLong);
  }
}

void Measure(benchmark::State& state, engine::Engine& engine) {
  engine.RunFrame(kFrame);  // every tween has started
  engine.RunFrame(kFrame);
  long before = g_allocations;
  int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrame(kFrame);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(frames));
}

void FrameWithThousandObjectsNoTweens(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < kCount; ++i) engine::GameObject::Create("O");
  Measure(state, engine);
}
BENCHMARK(FrameWithThousandObjectsNoTweens);

void FrameWithThousandRunningTweens(benchmark::State& state) {
  engine::Engine engine;
  static Value values[kCount];
  for (int i = 0; i < kCount; ++i) {
    MakeTween(engine::GameObject::Create("O")->transform(), &values[i], i);
  }
  Measure(state, engine);
  if (engine::DOTween::ActiveCount() != kCount) state.SkipWithError("a tween ended early");
}
BENCHMARK(FrameWithThousandRunningTweens);

void FrameWithHundredSequencesOfTenTweens(benchmark::State& state) {
  engine::Engine engine;
  static Value values[kCount];
  for (int s = 0; s < kCount / 10; ++s) {
    engine::TweenSequence seq = engine::DOTween::Sequence();
    for (int k = 0; k < 10; ++k) {
      int i = s * 10 + k;
      seq.Insert(0.f, MakeTween(engine::GameObject::Create("O")->transform(), &values[i], i));
    }
    seq.InsertCallback(kLong, [] {});
  }
  Measure(state, engine);
}
BENCHMARK(FrameWithHundredSequencesOfTenTweens);

}  // namespace

BENCHMARK_MAIN();
