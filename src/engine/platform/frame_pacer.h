#pragma once
// Keeps frames on a steady beat (60 per second unless the game asks otherwise): sleeps off what
// is left of each frame's time slot, and measures the real time between frames.

#include <cstdint>

namespace engine {

class FramePacer {
 public:
  explicit FramePacer(int framesPerSecond = 60);
  void SetRate(int framesPerSecond);
  // Seconds since the previous call (0 on the first).
  float Tick();
  // Sleeps until the next frame is due; a frame that ran long moves the beat rather than
  // causing a burst of catch-up frames.
  void WaitForNextFrame();
  // Forgets the past (after a pause), so the next delta is not the whole pause.
  void Reset();

 private:
  uint64_t frequency_;
  uint64_t period_;
  uint64_t next_ = 0;
  uint64_t last_ = 0;
};

}  // namespace engine
