#pragma once
// A horizontal slider with a value in [0, 1], shown by a fill rectangle that spans the value's
// share of its area and an optional handle at the value. Pressing or dragging sets the value
// from the pointer's position.

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable, public IDragHandler {
 public:
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped to [0, 1]; the listeners hear a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

  // The fill's anchors run from 0 to the value along x; the handle's sit at the value.
  RectTransform* fillRect() const { return fillRect_; }
  void SetFillRect(RectTransform* rect);
  RectTransform* handleRect() const { return handleRect_; }
  void SetHandleRect(RectTransform* rect);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  bool UsesDragThreshold() const override { return false; }

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screenPoint);

  float value_ = 0.f;
  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
};

}  // namespace engine
