// Seeded streams, range ends and the shape of the sphere samplers.

#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {
namespace {

TEST(Random, GeneratorMatchesReferenceSequence) {
  // Published xoshiro128** outputs for the state {1, 2, 3, 4}: the stream is the same
  // everywhere, whatever the standard library.
  Random r;
  r.RestoreState(Random::State{{1, 2, 3, 4}});
  const uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
  for (uint32_t e : expected) EXPECT_EQ(r.NextUInt32(), e);
}

TEST(Random, SameSeedSameStream) {
  Random a(1234);
  Random b(1234);
  Random c(1235);
  int differences = 0;
  for (int i = 0; i < 100; ++i) {
    const uint32_t va = a.NextUInt32();
    EXPECT_EQ(va, b.NextUInt32());
    if (va != c.NextUInt32()) ++differences;
  }
  EXPECT_GT(differences, 95);

  // The global generator replays after InitState, and after restoring a saved state.
  Random::InitState(77);
  std::vector<float> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(-3.f, 3.f) + Random::Range(0, 100));
  Random::InitState(77);
  const Random::State saved = Random::state();
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(first[i], Random::Range(-3.f, 3.f) + Random::Range(0, 100));
  Random::SetState(saved);
  EXPECT_EQ(first[0], Random::Range(-3.f, 3.f) + Random::Range(0, 100));
}

TEST(Random, IntRangeExcludesUpperEnd) {
  struct Case {
    int a, b;
  };
  Random r(5);
  for (const Case& c : {Case{0, 6}, Case{-3, 2}, Case{10, 11}, Case{-2147483647 - 1, 2147483647}}) {
    const int64_t span = static_cast<int64_t>(c.b) - c.a;
    std::vector<int> seen(span <= 16 ? static_cast<size_t>(span) : 0, 0);
    for (int i = 0; i < 6000; ++i) {
      const int v = r.NextRange(c.a, c.b);
      EXPECT_GE(v, c.a);
      EXPECT_LT(v, c.b);
      if (!seen.empty()) ++seen[static_cast<size_t>(v - c.a)];
    }
    // Small ranges: every value shows up about equally often.
    for (int count : seen) {
      EXPECT_GT(count, 6000 / static_cast<int>(span) * 8 / 10);
      EXPECT_LT(count, 6000 / static_cast<int>(span) * 12 / 10);
    }
  }
  // An empty or reversed range gives its first end.
  EXPECT_EQ(r.NextRange(4, 4), 4);
  EXPECT_EQ(r.NextRange(9, 2), 9);
  EXPECT_EQ(Random::Range(-1, -1), -1);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
  Random r(9);
  float lo = 1.f, hi = 0.f;
  double sum = 0.0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const float v = r.NextValue();
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
    const float w = r.NextRange(5.f, 2.f);  // either order
    EXPECT_GE(w, 2.f);
    EXPECT_LE(w, 5.f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_NEAR(sum / n, 0.5, 0.01);
  EXPECT_EQ(r.NextRange(3.f, 3.f), 3.f);
}

TEST(Random, SphereSamplers) {
  Random r(21);
  Vector3 meanInside(0.f), meanOn(0.f);
  int innerHalf = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const Vector3 p = r.NextInsideUnitSphere();
    EXPECT_LE(glm::dot(p, p), 1.f);
    if (glm::length(p) < 0.5f) ++innerHalf;
    meanInside += p;
    const Vector3 q = r.NextOnUnitSphere();
    EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    meanOn += q;
  }
  meanInside /= static_cast<float>(n);
  meanOn /= static_cast<float>(n);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(meanInside[k], 0.f, 0.02f);
    EXPECT_NEAR(meanOn[k], 0.f, 0.02f);
  }
  // Uniform by volume: an eighth of the points lie inside half the radius.
  EXPECT_NEAR(innerHalf / static_cast<double>(n), 0.125, 0.01);
  Random::InitState(3);
  EXPECT_LE(glm::length(Random::insideUnitSphere()), 1.f);
  EXPECT_NEAR(glm::length(Random::onUnitSphere()), 1.f, 1e-5f);
}

}  // namespace
}  // namespace engine
