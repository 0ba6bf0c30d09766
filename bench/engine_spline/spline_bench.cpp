// Per-frame cost of the hub's track cars on their paths: 20 cars, each advancing a frame-sized
// step along a looping track and reading its world pose. Each benchmark iteration is one call
// for one car, so the reported time is nanoseconds per call.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/spline/bezier_spline.h"

namespace {

using engine::BezierSegment;
using engine::BezierSpline;
using engine::Vector3;

constexpr int kCars = 20;
constexpr float kFrame = 1.f / 60.f;

BezierSegment Straight(const Vector3& a, const Vector3& b) {
  return BezierSegment{a, a + (b - a) / 3.f, a + (b - a) * (2.f / 3.f), b};
}

// A stadium-shaped lap (~290 units): two straights, two half circles of two quarters each,
// with a chicane.
BezierSpline MakeTrack() {
  const float r = 20.f, k = 0.5522847498f * r, L = 60.f;
  std::vector<BezierSegment> s;
  s.push_back(Straight({0, 0, 0}, {L, 0, 0}));
  s.push_back({{L, 0, 0}, {L + k, 0, 0}, {L + r, 0, r - k}, {L + r, 0, r}});
  s.push_back({{L + r, 0, r}, {L + r, 0, r + k}, {L + k, 0, 2 * r}, {L, 0, 2 * r}});
  s.push_back({{L, 0, 2 * r}, {L * 0.7f, 0, 2 * r + 10}, {L * 0.3f, 0, 2 * r - 10}, {0, 0, 2 * r}});
  s.push_back({{0, 0, 2 * r}, {-k, 0, 2 * r}, {-r, 0, r + k}, {-r, 0, r}});
  s.push_back({{-r, 0, r}, {-r, 0, r - k}, {-k, 0, 0}, {0, 0, 0}});
  BezierSpline spline(std::move(s), true);
  spline.SetLocalToWorld([] {
    return glm::translate(glm::mat4(1.f), Vector3(3, 0, -40)) *
           glm::rotate(glm::mat4(1.f), 0.5f, Vector3(0, 1, 0));
  });
  return spline;
}

struct Cars {
  BezierSpline track = MakeTrack();
  std::vector<BezierSpline::Iterator> iterators;
  std::vector<float> steps;
  Cars() {
    for (int i = 0; i < kCars; ++i) {
      iterators.push_back(track.IteratorAtDistance(track.length() * i / kCars));
      // Table speeds of 8 to 27 units per second.
      steps.push_back((8.f + i) * kFrame);
    }
  }
};

void BM_AdvanceBy(benchmark::State& state) {
  Cars cars;
  int car = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cars.iterators[car].AdvanceBy(cars.steps[car]));
    if (++car == kCars) car = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdvanceBy);

// What a car's follower does each frame: advance, then read world position and tangent through
// the bound transform.
void BM_AdvanceAndWorldPose(benchmark::State& state) {
  Cars cars;
  int car = 0;
  for (auto _ : state) {
    BezierSpline::Iterator& it = cars.iterators[car];
    it.AdvanceBy(cars.steps[car]);
    benchmark::DoNotOptimize(it.WorldPosition());
    benchmark::DoNotOptimize(it.WorldTangent());
    if (++car == kCars) car = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdvanceAndWorldPose);

// Building the arc-length tables of one track (paid once per path at scene load).
void BM_BuildTrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MakeTrack());
}
BENCHMARK(BM_BuildTrack);

}  // namespace

BENCHMARK_MAIN();
