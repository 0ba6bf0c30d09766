#pragma once
// The size of the game's screen (the window's drawable area) in pixels. Headless runs report
// the reference canvas size, 1080 x 1920, so that canvas units equal pixels.

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
