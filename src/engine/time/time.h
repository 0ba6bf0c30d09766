#pragma once
// Frame time as game code reads it. Scaled time stops at time scale 0; unscaled time does not.

#include <cstdint>

namespace engine {

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 1.f / 3.f;  // a long hitch never becomes a huge step

  // Scaled seconds of this frame (the fixed step length inside FixedUpdate).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return kFixedDeltaTime; }
  static float timeScale();
  static void SetTimeScale(float scale);
  // Scaled seconds since start-up.
  static double time();
  static double unscaledTime();
  static uint64_t frameCount();
  // Frames per second the platform paces to; -1 means as fast as vsync allows.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

// The clock state one engine keeps; Time reads the current engine's.
struct TimeState {
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  double fixedAccumulator = 0;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

}  // namespace engine
