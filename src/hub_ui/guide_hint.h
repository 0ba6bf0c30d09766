#pragma once
// The tutorial's words and finger: at each guided step a short line in a bubble and a hand
// pointing at the button the hole uncovers, both kept inside the screen. Built from
// assets/layouts/guide_hint.json, whose "lines" give each step's line by stage and target
// name ("0/BtnCarShop"). Neither takes a tap: the hole alone decides what a tap reaches.

#include <nlohmann/json.hpp>
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Rovanta {

class GuideHint : public engine::Component {
 public:
  static constexpr const char* kLayout = "layouts/guide_hint.json";
  // Canvas units kept between the hint and the screen's edges, and between its parts.
  static constexpr float kMargin = 24.f;
  // How far the hand's tip reaches over the target's edge, and how far it bobs.
  static constexpr float kReach = 18.f;
  static constexpr float kBob = 14.f;
  // The bubble is as wide as its line, between this and its layout width.
  static constexpr float kNarrowest = 300.f;

  engine::Ref<engine::RectTransform> bubble;
  engine::Ref<engine::RectTransform> hand;
  engine::Ref<engine::Text> text;

  // The hint, hidden, on a root covering `parent` (the guide's canvas); nullptr when its layout
  // cannot be used (logged once, the tutorial goes on without words).
  static GuideHint* Create(engine::Transform* parent);

  // The line of a step, empty when the layout has none for it.
  std::string Line(int stage, std::string_view targetName) const;
  // Shows the hand at the target and the bubble beside it with `line` (no bubble when empty).
  // Both follow the target when it moves (a new screen shape, a resized window).
  void Show(const engine::RectTransform& target, const std::string& line);
  void Hide();

  void Update() override;

 private:
  nlohmann::json lines_ = nlohmann::json::object();
  float widest_ = 0.f;
  // Places the hand and the bubble at the target's rectangle (canvas units).
  void Place(engine::Vector2 lo, engine::Vector2 hi);
  // The target's corners in screen pixels.
  static std::array<engine::Vector3, 4> CornersOf(const engine::RectTransform& target);

  engine::Vector2 handRest_{0.f};
  engine::Vector2 pointing_{0.f, 1.f};
  engine::Ref<engine::RectTransform> target_;
  std::array<engine::Vector3, 4> placedAt_{};  // the target's corners it was placed for
  std::string line_;
};

}  // namespace Rovanta
