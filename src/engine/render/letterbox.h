#pragma once
// Fits the game's portrait screen into a window of any shape: the largest centred rectangle of
// the reference aspect, with bars around it. The renderer draws into it and the platform maps
// pointer positions through it, so touches land exactly where things are drawn.

#include "engine/math/math.h"

namespace engine {

// A rectangle of framebuffer pixels, origin bottom-left.
struct PixelRect {
  int x = 0, y = 0, width = 1, height = 1;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Letterbox {
 public:
  static constexpr int kReferenceWidth = 1080;
  static constexpr int kReferenceHeight = 1920;

  // The viewport inside a drawable of this size.
  static PixelRect Fit(int drawableWidth, int drawableHeight, int referenceWidth = kReferenceWidth,
                       int referenceHeight = kReferenceHeight);
  // A window position (points, origin top-left) as game screen pixels (origin bottom-left of the
  // viewport). pixelsPerPoint is the drawable size over the window size (high-DPI displays).
  static Vector2 WindowToScreen(Vector2 windowPoint, Vector2 pixelsPerPoint, const PixelRect& viewport,
                                int drawableHeight);
  // The inverse: game screen pixels to window points.
  static Vector2 ScreenToWindow(Vector2 screenPoint, Vector2 pixelsPerPoint, const PixelRect& viewport,
                                int drawableHeight);
};

}  // namespace engine
