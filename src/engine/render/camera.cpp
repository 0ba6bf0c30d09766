/*
 * Registers enabled cameras in the render world and converts points between world, camera,
 * viewport and screen space. HalfHeight feeds both the projection matrix and the point
 * conversions, so drawing and picking agree for the same aspect. Screen conversions go through
 * viewport space, and unprojection and rays share ViewportToCamera before the transform's rotation
 * and position are applied. A target size changes the aspect, and with it these results, until it
 * is cleared.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/render/render_world.h"

namespace engine {

Camera* Camera::main() {
  RenderWorld* world = RenderWorld::TryGet();
  if (!world) return nullptr;
  for (Camera* c : world->cameras) {
    if (c->CompareTag("MainCamera")) return c;
  }
  return world->cameras.empty() ? nullptr : world->cameras.front();
}

void Camera::OnEnable() { RenderWorld::Add(RenderWorld::Get().cameras, this); }

void Camera::OnDisable() {
  if (RenderWorld* w = RenderWorld::TryGet()) RenderWorld::Remove(w->cameras, this);
}

// The clamp keeps the half angle's tangent above zero and finite: HalfHeight is a divisor in
// WorldToViewportPoint, and at 180 degrees the tangent would blow up.
void Camera::SetFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 1e-3f, 179.f); }

int Camera::pixelWidth() const {
  if (targetWidth_ > 0) return targetWidth_;
  // The floor of 1 keeps aspect() from dividing by zero while input reports no screen size.
  return std::max(1, InputSystem::Get().screenWidth());
}

int Camera::pixelHeight() const {
  if (targetHeight_ > 0) return targetHeight_;
  return std::max(1, InputSystem::Get().screenHeight());
}

float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

void Camera::SetTargetSize(int width, int height) {
  targetWidth_ = width;
  targetHeight_ = height;
}

void Camera::ClearTargetSize() { targetWidth_ = targetHeight_ = 0; }

glm::mat4 Camera::worldToCameraMatrix() const {
  const Transform* t = transform();
  // The object's scale is left out, so a scaled object does not stretch the view.
  glm::mat4 camToWorld = glm::translate(glm::mat4(1.f), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(camToWorld);
}

float Camera::HeightScaleFor(float aspect) {
  // At aspect 0.45 this gives 0.5625 / 0.45 = 1.25. The half width, height times aspect, is then
  // 1.25 * 0.45 = 0.5625 of the framed height, as on the reference screen.
  return aspect > 0.f && aspect < kReferenceAspect ? kReferenceAspect / aspect : 1.f;
}

float Camera::HalfHeight(float aspect) const {
  const float framed = orthographic ? orthographicSize : std::tan(glm::radians(fieldOfView_) * 0.5f);
  return framed * HeightScaleFor(aspect);
}

glm::mat4 Camera::projectionMatrix(float aspect) const {
  // Left-handed camera space (z forward) maps straight to GL's clip space with w = z: no
  // mirroring, so clockwise front faces stay clockwise on screen.
  const float h = HalfHeight(aspect);
  if (orthographic) {
    const float w = h * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  // h is a tangent already scaled for tall screens, so the angle is derived back from it: 60
  // degrees at aspect 0.45 becomes about 71.6.
  return glm::perspectiveLH_NO(2.f * std::atan(h), aspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector3 p = Vector3(worldToCameraMatrix() * glm::vec4(world, 1.f));
  const float a = aspect();
  if (orthographic) {
    float h = HalfHeight(a), w = h * a;
    return {0.5f + 0.5f * p.x / w, 0.5f + 0.5f * p.y / h, p.z};
  }
  const float tanHalf = HalfHeight(a);
  // A point at depth 0 has no projection; keep it finite like a point just in front.
  const float z = std::abs(p.z) < 1e-6f ? 1e-6f : p.z;
  // The returned z is the unadjusted depth. It is negative behind the camera, where x and y come
  // out mirrored, so callers must check it before using them.
  return {0.5f + 0.5f * p.x / (z * tanHalf * a), 0.5f + 0.5f * p.y / (z * tanHalf), p.z};
}

Vector3 Camera::ViewportToCamera(const Vector3& v) const {
  float nx = v.x * 2.f - 1.f, ny = v.y * 2.f - 1.f;
  const float a = aspect(), h = HalfHeight(a);
  if (orthographic) return {nx * h * a, ny * h, v.z};
  return {nx * v.z * h * a, ny * v.z * h, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  return {s.x / pixelWidth(), s.y / pixelHeight(), s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Transform* t = transform();
  Quaternion r = t->rotation();
  Vector3 nearPoint = ViewportToCamera(Vector3(viewport.x, viewport.y, nearClipPlane));
  if (orthographic) {
    return Ray(t->position() + r * nearPoint, r * Vector3(0.f, 0.f, 1.f));
  }
  // The camera-space near point doubles as the direction, since perspective rays start from the
  // camera's position. Its length is not 1 here.
  return Ray(t->position() + r * nearPoint, r * nearPoint);
}

}  // namespace engine
