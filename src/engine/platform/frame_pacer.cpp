#include "engine/platform/frame_pacer.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

FramePacer::FramePacer(int fps) : frequency_(SDL_GetPerformanceFrequency()), period_(0) { SetRate(fps); }

void FramePacer::SetRate(int fps) { period_ = frequency_ / static_cast<uint64_t>(std::clamp(fps, 1, 1000)); }

float FramePacer::Tick() {
  const uint64_t now = SDL_GetPerformanceCounter();
  const float dt = last_ ? static_cast<float>(now - last_) / static_cast<float>(frequency_) : 0.f;
  last_ = now;
  return dt;
}

void FramePacer::WaitForNextFrame() {
  uint64_t now = SDL_GetPerformanceCounter();
  if (next_ == 0 || now > next_ + period_) next_ = now;  // first frame, or far behind: new beat
  next_ += period_;
  // Sleep in whole milliseconds while more than 2 ms remain, then spin the rest for accuracy.
  while (true) {
    now = SDL_GetPerformanceCounter();
    if (now >= next_) break;
    const uint64_t left = next_ - now;
    const uint64_t ms = left * 1000 / frequency_;
    if (ms > 2) {
      SDL_Delay(static_cast<Uint32>(ms - 1));
    } else {
      SDL_Delay(0);
    }
  }
}

void FramePacer::Reset() {
  next_ = 0;
  last_ = 0;
}

}  // namespace engine
