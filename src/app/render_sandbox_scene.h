#pragma once
// The developer render sandbox, build index 8 ("RenderSandbox"): a small racetrack on grass
// with kerbs, a chequered start line, an oil station, trees and cones, twenty cars lapping, and
// a HUD-like canvas (gold label, buttons, a panel). Not part of the game's rotation; it shows
// off the renderer until the hub is drawn, and the render test checks its screenshots against
// the layout below.

#include <cmath>

#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace app {

class RenderSandboxScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(minigames::AppScene::RenderSandbox);
  // The canvas; the gold label and shop button below are where that layout puts them.
  static constexpr const char* kLayoutFile = "layouts/render_sandbox.json";
  // The car models the sandbox shows, unless the game's table registered them already.
  static void RegisterCarModels();
  static void Build(engine::SceneBuild& build);

  // Track: a stadium loop, straights along z at x = +-kTrackRadius joined by half circles.
  static constexpr float kTrackHalfLength = 12.f;
  static constexpr float kTrackRadius = 8.f;
  static constexpr float kRoadWidth = 5.4f;
  static constexpr int kCarCount = 20;
  // Camera (vertical field of view in degrees).
  static constexpr float kFieldOfView = 36.f;
  static engine::Vector3 CameraPosition() { return {0.f, 86.f, -44.f}; }
  static engine::Vector3 CameraTarget() { return {-0.5f, 0.f, -2.5f}; }

  // Canvas (1080 x 1920, origin bottom-left): centres and sizes.
  static engine::Vector2 GoldLabelCenter() { return {318.f, 1798.f}; }
  static engine::Vector2 GoldLabelSize() { return {330.f, 96.f}; }
  static engine::Vector2 ShopButtonCenter() { return {150.f, 160.f}; }
  static engine::Vector2 ShopButtonSize() { return {230.f, 210.f}; }
  static engine::Vector4 GoldColor() { return {1.f, 0.83f, 0.16f, 1.f}; }
  static engine::Vector4 ShopButtonColor() { return {0.33f, 0.8f, 0.27f, 1.f}; }

  // A point on the track's centre line, `share` of the lap from the start line (0..1).
  static engine::Vector3 TrackPoint(float share) {
    const float pi = 3.14159265358979f;
    const float L = kTrackHalfLength, R = kTrackRadius;
    const float lap = 4.f * L + 2.f * pi * R;
    float d = (share - std::floor(share)) * lap;
    // Up the right straight from its middle (the start line), over the far bend, down the left
    // straight, round the near bend and back.
    if (d < L) return {R, 0.f, d};
    d -= L;
    if (d < pi * R) {
      const float a = d / R;
      return {R * std::cos(a), 0.f, L + R * std::sin(a)};
    }
    d -= pi * R;
    if (d < 2.f * L) return {-R, 0.f, L - d};
    d -= 2.f * L;
    if (d < pi * R) {
      const float a = pi + d / R;
      return {R * std::cos(a), 0.f, -L + R * std::sin(a)};
    }
    d -= pi * R;
    return {R, 0.f, -L + d};
  }
};

}  // namespace app
