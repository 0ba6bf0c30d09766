#pragma once
// A scroll view: dragging inside it moves its content rectangle (a list of rows) vertically,
// or horizontally when asked, kept so the content never leaves a gap at either end of the view.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  // The rectangle that moves; its rows are its children.
  RectTransform* content() const { return content_; }
  void SetContent(RectTransform* rect) { content_ = rect; }
  // The visible window; the scroll view's own rectangle when not set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* rect) { viewport_ = rect; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  void OnDisable() override { dragging_ = false; }

 private:
  // The shift that brings the content back inside the view's limits, in view units.
  Vector2 ClampOffset() const;

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool vertical_ = true;
  bool horizontal_ = false;
  bool dragging_ = false;
  Vector2 pointerStart_{0.f};
  Vector2 contentStart_{0.f};
};

}  // namespace engine
