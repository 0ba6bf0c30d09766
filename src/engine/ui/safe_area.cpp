#include "engine/ui/safe_area.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void SafeArea::Apply() {
  RectTransform* rt = RectTransform::Of(transform());
  if (!rt) return;
  const Canvas::SafeInsets insets = Canvas::safeInsets();
  const Vector2 aMin = rt->anchorMin(), aMax = rt->anchorMax();
  // Which edge the element follows: its top edge is tied to the screen's top when its upper
  // anchor is there, its bottom edge to the screen's bottom likewise.
  const bool top = aMax.y >= 1.f, bottom = aMin.y <= 0.f;
  float topShift = 0.f, bottomShift = 0.f;
  if (top && bottom) {
    topShift = -insets.top;
    bottomShift = insets.bottom;
  } else if (top) {
    topShift = bottomShift = -insets.top;
  } else if (bottom) {
    topShift = bottomShift = insets.bottom;
  }
  if (topShift == appliedTop_ && bottomShift == appliedBottom_) return;
  Vector2 lo = rt->offsetMin(), hi = rt->offsetMax();
  lo.y += bottomShift - appliedBottom_;
  hi.y += topShift - appliedTop_;
  rt->SetOffsetMin(lo);
  rt->SetOffsetMax(hi);
  appliedTop_ = topShift;
  appliedBottom_ = bottomShift;
}

}  // namespace engine
