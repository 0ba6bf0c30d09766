/*
 * Keeps one clamped value and mirrors it into the anchors of the fill and the handle. Pointer
 * presses and drags become a fraction of the area's width and go through the same setter as calls
 * from code, so they notify listeners too.
 */
#include "engine/ui/slider.h"

#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  v = Clamp01(v);
  // Compared after clamping: at 1, setting 1.5 changes nothing and calls no listener.
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  // Comes last, so a listener sees the new value and the moved visuals.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (RectTransform* fill = fillRect_) {
    fill->SetAnchors(Vector2(0.f, fill->anchorMin().y), Vector2(value_, fill->anchorMax().y));
  }
  if (RectTransform* handle = handleRect_) {
    handle->SetAnchors(Vector2(value_, handle->anchorMin().y),
                       Vector2(value_, handle->anchorMax().y));
  }
}

// Measures in the parent because the fill's own width changes with the value. In an area from x
// -100 to 100, a pointer at local x 50 gives 0.75.
void Slider::SetFromPointer(Vector2 screenPoint) {
  // The area the value spans: the fill's (or handle's) parent, else the slider itself.
  const Transform* area = nullptr;
  if (RectTransform* fill = fillRect_) area = fill->parent();
  if (!area) {
    if (RectTransform* handle = handleRect_) area = handle->parent();
  }
  auto* rect = RectTransform::Of(area);
  if (!rect) rect = RectTransform::Of(transform());
  Vector2 local;
  if (!rect ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) {
    return;
  }
  Rect r = rect->rect();
  SetValue(InverseLerp(r.xMin(), r.xMax(), local.x));
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (IsInteractable()) SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (IsInteractable()) SetFromPointer(eventData.position);
}

}  // namespace engine
