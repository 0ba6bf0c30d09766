// xoshiro128** by Blackman and Vigna, seeded through SplitMix32 so that nearby seeds give
// unrelated streams. Ranges are mapped without std distributions, whose outputs differ between
// standard libraries.

#include "engine/math/random.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint32_t SplitMix32(uint32_t& x) {
  uint32_t z = (x += 0x9E3779B9u);
  z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
  z = (z ^ (z >> 13)) * 0xC2B2AE35u;
  return z ^ (z >> 16);
}

}  // namespace

Random::Random(uint32_t seed) { Seed(seed); }

void Random::Seed(uint32_t seed) {
  uint32_t x = seed;
  for (uint32_t& word : state_.s) word = SplitMix32(x);
  // The all-zero state is the generator's one fixed point; SplitMix never yields four zeros,
  // but guard anyway.
  if ((state_.s[0] | state_.s[1] | state_.s[2] | state_.s[3]) == 0) state_.s[0] = 1;
}

uint32_t Random::NextUInt32() {
  uint32_t* s = state_.s;
  const uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::NextRange(int a, int b) {
  if (a >= b) return a;
  // Unbiased bounded integer (Lemire): multiply-shift with rejection of the short tail.
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  uint64_t m = static_cast<uint64_t>(NextUInt32()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    const uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(NextUInt32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float Random::NextValue() {
  // 24 random bits over 2^24 - 1 steps: exactly 0 and exactly 1 are both reachable.
  return static_cast<float>(NextUInt32() >> 8) * (1.f / 16777215.f);
}

float Random::NextRange(float a, float b) {
  const float t = NextValue();
  // This form returns a at t = 0 and b at t = 1 exactly.
  return a * (1.f - t) + b * t;
}

Vector3 Random::NextInsideUnitSphere() {
  for (;;) {
    Vector3 p(NextRange(-1.f, 1.f), NextRange(-1.f, 1.f), NextRange(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vector3 Random::NextOnUnitSphere() {
  for (;;) {
    Vector3 p = NextInsideUnitSphere();
    const float sq = glm::dot(p, p);
    // Points near the centre have no reliable direction.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Random& Random::Global() {
  static Random global(0x5EEDu);
  return global;
}

void Random::InitState(uint32_t seed) { Global().Seed(seed); }

uint32_t Random::ClockSeed() {
  // Nanoseconds of the wall clock and of the steady clock, folded: two launches never share one.
  const auto wall = static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count());
  const auto steady = static_cast<uint64_t>(
      std::chrono::steady_clock::now().time_since_epoch().count());
  uint32_t x = static_cast<uint32_t>(wall ^ (wall >> 32));
  x ^= SplitMix32(x) ^ static_cast<uint32_t>(steady ^ (steady >> 32));
  return SplitMix32(x);
}
Random::State Random::state() { return Global().GetState(); }
void Random::SetState(const State& s) { Global().RestoreState(s); }
int Random::Range(int a, int b) { return Global().NextRange(a, b); }
float Random::Range(float a, float b) { return Global().NextRange(a, b); }
float Random::value() { return Global().NextValue(); }
Vector3 Random::insideUnitSphere() { return Global().NextInsideUnitSphere(); }
Vector3 Random::onUnitSphere() { return Global().NextOnUnitSphere(); }

}  // namespace engine
