/*
 * Computes the centred viewport of a fixed aspect and converts points between the window and that
 * viewport, flipping y on the way.
 */
#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A 1920x1080 drawable with the 1080x1920 reference is too wide: the height stays 1080, the width
// is 607.5 rounded to 608, and x is (1920 - 608) / 2 = 656.
PixelRect Letterbox::Fit(int w, int h, int refW, int refH) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  PixelRect r;
  // Compare w/h with refW/refH in integers: no rounding decides which side gets bars.
  if (static_cast<long long>(w) * refH > static_cast<long long>(h) * refW) {
    r.height = h;
    r.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * refW / refH)));
  } else {
    r.width = w;
    r.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * refH / refW)));
  }
  r.x = (w - r.width) / 2;
  r.y = (h - r.height) / 2;
  return r;
}

Vector2 Letterbox::WindowToScreen(Vector2 p, Vector2 ppp, const PixelRect& vp, int drawableHeight) {
  const float px = p.x * ppp.x, py = p.y * ppp.y;  // drawable pixels, origin top-left
  return {px - static_cast<float>(vp.x), static_cast<float>(drawableHeight) - py - static_cast<float>(vp.y)};
}

// Undoes WindowToScreen in reverse order, so the two must change together.
Vector2 Letterbox::ScreenToWindow(Vector2 s, Vector2 ppp, const PixelRect& vp, int drawableHeight) {
  const float px = s.x + static_cast<float>(vp.x);
  const float py = static_cast<float>(drawableHeight) - (s.y + static_cast<float>(vp.y));
  return {px / ppp.x, py / ppp.y};
}

}  // namespace engine
