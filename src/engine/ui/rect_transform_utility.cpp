#include "engine/ui/rect_transform_utility.h"

#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              Vector3& worldPoint) {
  if (!rect) return false;
  glm::mat4 m = rect->localToWorldMatrix();
  // The rect's plane: through its origin, spanned by its local x and y axes.
  Vector3 origin(m[3]);
  Vector3 normal = glm::cross(Vector3(m[0]), Vector3(m[1]));
  if (!(std::abs(normal.z) > 1e-6f * (glm::length(normal) + 1e-30f))) return false;
  // The ray (screenPoint, z) along +z meets the plane where dot(p - origin, normal) = 0.
  Vector3 start(screenPoint, 0.f);
  float t = glm::dot(origin - start, normal) / normal.z;
  worldPoint = start + Vector3(0.f, 0.f, t);
  return std::isfinite(worldPoint.z);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect,
                                                              Vector2 screenPoint,
                                                              Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, world)) return false;
  // Solve world = origin + a * X + b * Y in the plane (a z scale of 0 must not matter).
  glm::mat4 m = rect->localToWorldMatrix();
  Vector3 x(m[0]), y(m[1]), d = world - Vector3(m[3]);
  float xx = glm::dot(x, x), xy = glm::dot(x, y), yy = glm::dot(y, y);
  float det = xx * yy - xy * xy;
  if (!(det > 0.f)) return false;
  float dx = glm::dot(d, x), dy = glm::dot(d, y);
  localPoint = Vector2((dx * yy - dy * xy) / det, (dy * xx - dx * xy) / det);
  return std::isfinite(localPoint.x) && std::isfinite(localPoint.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect,
                                                        Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  return rect->rect().Contains(local);
}

}  // namespace engine
