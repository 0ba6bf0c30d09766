#pragma once
// Seedable pseudo-random numbers (xoshiro128**): the same seed gives the same sequence on every
// platform. The static functions use one global generator; instances are independent streams.

#include <cstdint>

#include "engine/math/math.h"

namespace engine {

class Random {
 public:
  // The global generator's raw state; saving and restoring it replays a stretch of numbers.
  struct State {
    uint32_t s[4];
    bool operator==(const State&) const = default;
  };

  explicit Random(uint32_t seed = 0);

  // --- The global generator ---
  // Reseeds the global generator.
  static void InitState(uint32_t seed);
  // A seed from the clock, different for every launch (a run that must repeat passes its own
  // seed to InitState instead).
  static uint32_t ClockSeed();
  static State state();
  static void SetState(const State& s);
  // An integer in [a, b): b is excluded; a >= b gives a.
  static int Range(int a, int b);
  // A float between a and b, both ends included (either order).
  static float Range(float a, float b);
  // A float in [0, 1], both ends included.
  static float value();
  // A point inside (or on) the unit sphere, uniformly distributed by volume.
  static Vector3 insideUnitSphere();
  // A point on the unit sphere, uniformly distributed.
  static Vector3 onUnitSphere();

  // --- This instance ---
  void Seed(uint32_t seed);
  State GetState() const { return state_; }
  void RestoreState(const State& s) { state_ = s; }
  uint32_t NextUInt32();
  int NextRange(int a, int b);
  float NextRange(float a, float b);
  float NextValue();
  Vector3 NextInsideUnitSphere();
  Vector3 NextOnUnitSphere();

 private:
  static Random& Global();

  State state_;
};

}  // namespace engine
