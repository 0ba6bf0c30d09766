#pragma once
// Fits the game's portrait screen into a window of any shape. Every shape from 3 : 4 (tablets)
// to 9 : 21 (the tallest phones) and beyond is used whole: the canvas and the cameras adapt to
// it. Only a window wider than 3 : 4 gets bars, left and right: the game stays portrait. The
// renderer draws into the result and the platform maps pointer positions through it, so touches
// land exactly where things are drawn.

#include "engine/math/math.h"

namespace engine {

// A rectangle of framebuffer pixels, origin bottom-left.
struct PixelRect {
  int x = 0, y = 0, width = 1, height = 1;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Letterbox {
 public:
  // The widest shape the game fills (width : height).
  static constexpr int kWidestW = 3, kWidestH = 4;

  // The viewport inside a drawable of this size: the whole drawable unless it is wider than the
  // widest shape, else the largest centred rectangle of that shape.
  static PixelRect Fit(int drawableWidth, int drawableHeight);
  // The largest centred rectangle of exactly this aspect (aspectW : aspectH).
  static PixelRect FitAspect(int drawableWidth, int drawableHeight, int aspectW, int aspectH);
  // A window position (points, origin top-left) as game screen pixels (origin bottom-left of the
  // viewport). pixelsPerPoint is the drawable size over the window size (high-DPI displays).
  static Vector2 WindowToScreen(Vector2 windowPoint, Vector2 pixelsPerPoint, const PixelRect& viewport,
                                int drawableHeight);
  // The inverse: game screen pixels to window points.
  static Vector2 ScreenToWindow(Vector2 screenPoint, Vector2 pixelsPerPoint, const PixelRect& viewport,
                                int drawableHeight);
};

}  // namespace engine
