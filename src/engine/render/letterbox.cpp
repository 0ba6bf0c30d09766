#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelRect Letterbox::FitAspect(int w, int h, int aspectW, int aspectH) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  PixelRect r;
  // Compare w/h with the aspect in integers: no rounding decides which side gets bars.
  if (static_cast<long long>(w) * aspectH > static_cast<long long>(h) * aspectW) {
    r.height = h;
    r.width = std::max(1, static_cast<int>(std::lround(static_cast<double>(h) * aspectW / aspectH)));
  } else {
    r.width = w;
    r.height = std::max(1, static_cast<int>(std::lround(static_cast<double>(w) * aspectH / aspectW)));
  }
  r.x = (w - r.width) / 2;
  r.y = (h - r.height) / 2;
  return r;
}

PixelRect Letterbox::Fit(int w, int h) {
  w = std::max(w, 1);
  h = std::max(h, 1);
  const long long lw = w, lh = h;
  if (lw * kWidestH > lh * kWidestW) return FitAspect(w, h, kWidestW, kWidestH);
  return PixelRect{0, 0, w, h};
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
