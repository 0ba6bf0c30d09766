/*
 * Turns pointer drags into moves of the content rectangle. A drag begins by storing the pointer's
 * place in the view and the content's anchored position; each later move sets the content to that
 * start plus the pointer's travel, then shifts it back by whatever ClampOffset reports. Ending the
 * drag, like disabling the component, clears the flag that lets moves through.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <array>

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* ScrollRect::viewport() const {
  if (RectTransform* v = viewport_) return v;
  return RectTransform::Of(transform());
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  RectTransform* view = viewport();
  RectTransform* content = content_;
  if (!content || !view || !isActiveAndEnabled()) return;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position,
                                                                pointerStart_)) {
    return;
  }
  contentStart_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  RectTransform* view = viewport();
  RectTransform* content = content_;
  if (!dragging_ || !content || !view) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(view, eventData.position, local)) {
    return;
  }
  Vector2 delta = local - pointerStart_;
  if (!horizontal_) delta.x = 0;
  if (!vertical_) delta.y = 0;
  // Counted from the drag's start and not from the last move, so clamping adds no drift.
  content->SetAnchoredPosition(contentStart_ + delta);
  // Reads the content's corners, so the move must already be written.
  Vector2 offset = ClampOffset();
  if (!horizontal_) offset.x = 0;
  if (!vertical_) offset.y = 0;
  if (offset != Vector2(0.f)) content->SetAnchoredPosition(content->anchoredPosition() + offset);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

// Needs both content and view; OnDrag checks them first. With a view from y -200 to 200, content
// 300 tall with its top at 150 gets +50, and content 1000 tall with its bottom at -150 gets -50.
Vector2 ScrollRect::ClampOffset() const {
  RectTransform* view = viewport();
  RectTransform* content = content_;
  Rect v = view->rect();
  std::array<Vector3, 4> corners;
  content->GetWorldCorners(corners);
  Vector2 lo(1e30f), hi(-1e30f);
  for (const auto& c : corners) {
    Vector2 p(view->InverseTransformPoint(c));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vector2 offset(0.f);
  // Vertical: content shorter than the view stays at the top; taller content covers the view.
  float contentH = hi.y - lo.y, viewH = v.height;
  if (contentH <= viewH) {
    offset.y = v.yMax() - hi.y;
  } else if (hi.y < v.yMax()) {
    offset.y = v.yMax() - hi.y;
  } else if (lo.y > v.yMin()) {
    offset.y = v.yMin() - lo.y;
  }
  // Horizontal: the same with the left edge.
  float contentW = hi.x - lo.x, viewW = v.width;
  if (contentW <= viewW) {
    offset.x = v.xMin() - lo.x;
  } else if (lo.x > v.xMin()) {
    offset.x = v.xMin() - lo.x;
  } else if (hi.x < v.xMax()) {
    offset.x = v.xMax() - hi.x;
  }
  return offset;
}

}  // namespace engine
