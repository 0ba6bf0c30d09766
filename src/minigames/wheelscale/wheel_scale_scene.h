#pragma once
// Builds the wheel-scale race (build index 4): the camera that follows the player's car, the
// two lanes with their start platforms, the floor and car templates, the crown, the win effect,
// the managers and the panel, wired together.

#include "engine/math/math.h"
#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace WheelScale {

class WheelScaleScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(Rovanta::MiniGame::WheelScale);
  static constexpr const char* kPanelLayout = "layouts/wheelscale_panel.json";
  // The lanes run along +x side by side: the AI's (the first lane) on the left, the player's
  // on the right as the camera looks down them.
  static constexpr float kLaneZ[2] = {22.5f, -22.5f};
  static constexpr int kPlayerLane = 1;
  static constexpr int kAILane = 0;
  // Where the cars stand, along their lanes.
  static constexpr float kBornX = 140.f;
  static constexpr float kBornY = 1.f;
  // The camera's place behind the player's car (the follow camera keeps it).
  static inline const engine::Vector3 kCameraOffset{-100.f, 78.f, 22.5f};
  static constexpr float kCameraPitch = 25.f;
  static constexpr float kFieldOfView = 60.f;
  // World gravity of the race: the cars are drawn six times the hub's size.
  static constexpr float kGravity = -50.f;

  static void Build(engine::SceneBuild& build);
};

}  // namespace WheelScale
