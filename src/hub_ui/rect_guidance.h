#pragma once
// The tutorial mask's rectangular hole: placed over a target image, it starts as large as the
// screen and shrinks onto the target, drawn through the mask image's material parameters.

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_material.h"

namespace Rovanta {

class GuidanceEventPenetrate;

class RectGuidance : public engine::Component {
 public:
  // Material parameters the mask shader reads: the hole's centre (canvas units from the canvas
  // centre; z and w are 0) and its half width and half height in canvas units.
  static constexpr const char* kCenter = "_Center";
  static constexpr const char* kSliderX = "_SliderX";
  static constexpr const char* kSliderY = "_SliderY";
  // The canvas whose units the hole is measured in.
  static constexpr const char* kCanvasName = "UICanvas";

  // The last created hole mask.
  static inline engine::Ref<RectGuidance> instance;

  // The element to uncover.
  engine::Ref<engine::Image> target;
  // Scratch for corner positions.
  std::array<engine::Vector3, 4> corners{};
  // Half width and half height of the target, in canvas units.
  float targetOffsetX = 0.f;
  float targetOffsetY = 0.f;
  // The mask image on this object; its material draws the hole.
  engine::Ref<engine::Image> maskImage;
  // Current half width and half height of the hole.
  float currentOffsetX = 0.f;
  float currentOffsetY = 0.f;
  // Smoothing time of the shrink, in seconds of real time.
  float shrinkTime = 0.25f;
  // The click filter on the same object, if any.
  engine::Ref<GuidanceEventPenetrate> eventPenetrate;
  // Smoothing state.
  float shrinkVelocityX = 0.f;
  float shrinkVelocityY = 0.f;
  // The target's corners the hole was placed for.
  std::array<engine::Vector3, 4> placedCorners_{};

  // Centres the hole on the image and sizes it to cover the whole screen; the shrink then
  // settles it on the image. The click filter follows the same image.
  void Init(engine::Image* image);

  // Centres the hole's goal on the target's rectangle as it is now; `open` first widens the hole
  // to the whole screen.
  void Place(const engine::RectTransform& targetRect, const engine::Canvas& canvas, bool open);

  // A position of an overlay-canvas element (its x and y are screen pixels) as a point of the
  // canvas's rectangle, in canvas units from its centre.
  engine::Vector2 WorldToCanvasPos(const engine::Canvas* canvas,
                                   const engine::Vector3& worldPos) const;

  // The mask's material; nullptr when this object carries no image.
  engine::UiMaterial* material() const;

  void Awake() override;
  void Update() override;

 private:
  // One axis of the shrink; the value lands exactly on the goal once it is close.
  float Shrink(float current, float goal, float& velocity) const;
  // Writes a parameter when its value moved noticeably, or arrived.
  void Write(const char* name, float value, float goal) const;
  // The canvas named kCanvasName, or the one the mask is drawn on.
  engine::Canvas* FindCanvas() const;
};

}  // namespace Rovanta
