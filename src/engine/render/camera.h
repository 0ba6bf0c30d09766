#pragma once
// A perspective (or orthographic) camera: what the 3D pass draws from, and the conversions
// between world, viewport (0..1, origin bottom-left, z = depth along the view) and screen
// pixels, plus picking rays. The renderer alone turns its left-handed frame into GL's.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/ray.h"

namespace engine {

class Camera : public Component {
 public:
  enum class ClearFlags { SolidColor, Depth, Nothing };

  // The first enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
  static Camera* main();

  // The screen shape the scenes are framed for (9 : 16).
  static constexpr float kReferenceAspect = 9.f / 16.f;

  // Vertical field of view in degrees, on a screen of the reference shape. On a taller screen the
  // camera keeps the horizontal view it has on the reference one and shows more above and below
  // (the road's width, the table, the track stay as framed); on a wider one it keeps the vertical
  // view and shows more at the sides. The same holds for orthographicSize.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  bool orthographic = false;
  float orthographicSize = 5.f;  // half the view height in world units
  ClearFlags clearFlags = ClearFlags::SolidColor;
  Vector4 backgroundColor{0.49f, 0.73f, 0.92f, 1.f};
  // Cameras draw in increasing depth order.
  float depth = 0.f;
  // Layers this camera draws (bit per layer).
  int cullingMask = ~0;

  // The screen size the conversions use: the game's screen (input's screen size) unless the
  // renderer set a target size for this camera's pass.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  void SetTargetSize(int width, int height);
  void ClearTargetSize();

  // World to camera space: x right, y up, z forward (left-handed, like the world).
  glm::mat4 worldToCameraMatrix() const;
  // Camera space to GL clip space, for this camera's aspect or a given one (the renderer's
  // viewport).
  glm::mat4 projectionMatrix() const { return projectionMatrix(aspect()); }
  glm::mat4 projectionMatrix(float aspect) const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // (x, y) in screen pixels, z the depth along the view in world units.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // How much taller than framed the view is on a screen of this aspect (1 unless it is taller
  // than the reference shape).
  static float HeightScaleFor(float aspect);
  // Half the view's height at depth 1 (perspective) or in world units (orthographic).
  float HalfHeight(float aspect) const;
  // Camera-space point of a viewport point at depth z.
  Vector3 ViewportToCamera(const Vector3& viewport) const;

  float fieldOfView_ = 60.f;
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace engine
