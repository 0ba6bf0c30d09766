#include "hub_ui/rect_guidance.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "hub_ui/guidance_event_penetrate.h"

namespace Rovanta {

namespace {

// Closer than this (canvas units) the hole snaps onto its target: the smoothing alone would only
// approach it.
constexpr float kArrived = 0.01f;
// Smaller moves are not worth a material write.
constexpr float kNoticeable = 0.001f;

float Distance2D(engine::Vector2 a, engine::Vector2 b) { return glm::length(a - b); }

}  // namespace

void RectGuidance::Awake() {
  instance = this;
  maskImage = GetComponent<engine::Image>();
  eventPenetrate = GetComponent<GuidanceEventPenetrate>();
}

engine::UiMaterial* RectGuidance::material() const {
  engine::Image* image = maskImage;
  return image ? &image->material() : nullptr;
}

engine::Canvas* RectGuidance::FindCanvas() const {
  if (engine::GameObject* named = engine::GameObject::Find(kCanvasName)) {
    if (auto* canvas = named->GetComponent<engine::Canvas>()) return canvas;
  }
  // Every overlay canvas fills the same screen at the same scale, so the mask's own one measures
  // alike.
  return engine::Canvas::RootCanvasOf(gameObject());
}

engine::Vector2 RectGuidance::WorldToCanvasPos(const engine::Canvas* canvas,
                                               const engine::Vector3& worldPos) const {
  engine::Vector2 local(0.f);
  if (!canvas) return local;
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          canvas->rectTransform(), engine::Vector2(worldPos.x, worldPos.y), local)) {
    return engine::Vector2(0.f);
  }
  return local;
}

void RectGuidance::Init(engine::Image* image) {
  target = image;
  if (auto* filter = GetComponent<GuidanceEventPenetrate>()) {
    eventPenetrate = filter;
    filter->SetTargetImage(image);
  }
  engine::RectTransform* targetRect = image ? image->rectTransform() : nullptr;
  engine::Canvas* canvas = FindCanvas();
  if (!targetRect || !canvas) {
    engine::LogWarning("RectGuidance: no {} to place the hole on", targetRect ? "canvas" : "target");
    return;
  }

  Place(*targetRect, *canvas, true);
}

void RectGuidance::Place(const engine::RectTransform& targetRect, const engine::Canvas& canvas, bool open) {
  targetRect.GetWorldCorners(corners);
  placedCorners_ = corners;
  // The hole (and the clear margin it leaves round the button) stays on the screen, however far
  // the target reaches past its edge.
  const engine::Vector2 half = canvas.rectTransform()->rect().size() * 0.5f;
  auto onScreen = [&](const engine::Vector3& corner) {
    const engine::Vector2 p = WorldToCanvasPos(&canvas, corner);
    return engine::Vector2(std::clamp(p.x, -half.x, half.x), std::clamp(p.y, -half.y, half.y));
  };
  const engine::Vector2 lowerLeft = onScreen(corners[0]);
  const engine::Vector2 upperLeft = onScreen(corners[1]);
  const engine::Vector2 upperRight = onScreen(corners[2]);
  const engine::Vector2 lowerRight = onScreen(corners[3]);
  targetOffsetX = Distance2D(lowerLeft, lowerRight) * 0.5f;
  targetOffsetY = Distance2D(lowerLeft, upperLeft) * 0.5f;
  const engine::Vector2 center = (lowerLeft + upperRight) * 0.5f;

  if (open) {
    // The hole opens at least as large as the screen around its new centre, so the player sees
    // it close in on the button.
    std::array<engine::Vector3, 4> screen;
    canvas.rectTransform()->GetWorldCorners(screen);
    for (int i = 0; i < 4; ++i) {
      const float distance = Distance2D(WorldToCanvasPos(&canvas, screen[i]), center);
      float& offset = i % 2 == 0 ? currentOffsetX : currentOffsetY;
      offset = std::max(offset, distance);
    }
  }

  if (engine::UiMaterial* mat = material()) {
    mat->SetVector(kCenter, engine::Vector4(center.x, center.y, 0.f, 0.f));
    mat->SetFloat(kSliderX, currentOffsetX);
    mat->SetFloat(kSliderY, currentOffsetY);
  }
}

float RectGuidance::Shrink(float current, float goal, float& velocity) const {
  // Scaled frame time with a smoothing time scaled alike: the shrink takes the same real time at
  // the tutorial's 2x and 3x game speeds, and stands still while the game is frozen.
  const float smooth = shrinkTime * engine::Time::timeScale();
  float value = engine::SmoothDamp(current, goal, velocity, smooth, engine::Time::deltaTime());
  if (std::abs(value - goal) < kArrived) {
    value = goal;
    velocity = 0.f;
  }
  return value;
}

void RectGuidance::Write(const char* name, float value, float goal) const {
  engine::UiMaterial* mat = material();
  if (!mat) return;
  const float written = mat->GetFloat(name);
  if (std::abs(written - value) > kNoticeable || (value == goal && written != goal)) {
    mat->SetFloat(name, value);
  }
}

void RectGuidance::Update() {
  // The button moved (the window changed shape, its bar slid in): the hole follows it.
  if (engine::Image* image = target) {
    engine::RectTransform* targetRect = image->rectTransform();
    std::array<engine::Vector3, 4> now;
    if (targetRect) targetRect->GetWorldCorners(now);
    if (targetRect && now != placedCorners_) {
      placedCorners_ = now;
      if (engine::Canvas* canvas = FindCanvas()) Place(*targetRect, *canvas, false);
    }
  }
  currentOffsetX = Shrink(currentOffsetX, targetOffsetX, shrinkVelocityX);
  currentOffsetY = Shrink(currentOffsetY, targetOffsetY, shrinkVelocityY);
  Write(kSliderX, currentOffsetX, targetOffsetX);
  Write(kSliderY, currentOffsetY, targetOffsetY);
}

}  // namespace Rovanta
