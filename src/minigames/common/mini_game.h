#pragma once
// The scenes of the build, in one table: the hub, the five mini-games in rotation order, the
// loading scene every change of scene goes through, and the two developer sandboxes. Everything
// that names a scene by number or by name reads it from here; the executable pairs each entry
// with its builder.

#include <array>
#include <string_view>

namespace Rovanta {

enum class MiniGame {
  Main = 0,
  DirftRace = 1,
  PickMeUp = 2,
  BallRace = 3,
  WheelScale = 4,
  Match3D = 5,
  Loading = 6,
};

}  // namespace Rovanta

namespace minigames {

// Developer scenes outside the game's rotation.
enum class DevScene {
  UiSandbox = 7,
  RenderSandbox = 8,
};

struct SceneEntry {
  int buildIndex;
  std::string_view name;
};

inline constexpr std::array<SceneEntry, 9> kScenes = {{
    {static_cast<int>(Rovanta::MiniGame::Main), "Main"},
    {static_cast<int>(Rovanta::MiniGame::DirftRace), "GameDirftRace"},
    {static_cast<int>(Rovanta::MiniGame::PickMeUp), "GamePickMeUp"},
    {static_cast<int>(Rovanta::MiniGame::BallRace), "GameBallRace"},
    {static_cast<int>(Rovanta::MiniGame::WheelScale), "GameWheelScale"},
    {static_cast<int>(Rovanta::MiniGame::Match3D), "GameMatch3D"},
    {static_cast<int>(Rovanta::MiniGame::Loading), "Loading"},
    {static_cast<int>(DevScene::UiSandbox), "UiSandbox"},
    {static_cast<int>(DevScene::RenderSandbox), "RenderSandbox"},
}};

constexpr int SceneIndex(Rovanta::MiniGame scene) { return static_cast<int>(scene); }
constexpr int SceneIndex(DevScene scene) { return static_cast<int>(scene); }

// The table's name of a build index; empty for one outside the table.
constexpr std::string_view SceneName(int buildIndex) {
  for (const SceneEntry& entry : kScenes) {
    if (entry.buildIndex == buildIndex) return entry.name;
  }
  return {};
}

}  // namespace minigames
