/*
 * Finds an element's layout and canvas and runs its hit test, cheapest checks first.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(transform()); }

Canvas* Graphic::canvas() const { return Canvas::RootCanvasOf(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  if (!raycastTarget_ || !isActiveAndEnabled()) return false;
  RectTransform* rt = rectTransform();
  if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint)) return false;
  // Filters on parents count like the element's own, and the first veto ends the walk: a list row
  // scrolled out of its mask is missed even where its own rectangle holds the point.
  for (Transform* t = transform(); t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      if (auto* filter = dynamic_cast<RaycastFilter*>(c.get())) {
        if (!filter->IsRaycastLocationValid(screenPoint)) return false;
      }
    }
  }
  return true;
}

}  // namespace engine
