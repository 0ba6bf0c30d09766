#pragma once
// The scenes of the build, in one table: the hub, the five mini-games in rotation order, the
// loading scene every change of scene goes through, and the executable's own scenes. Everything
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

// The mini-games of the rotation are scenes 1 to kMiniGameCount.
inline constexpr int kMiniGameCount = static_cast<int>(MiniGame::Match3D);

}  // namespace Rovanta

namespace minigames {

// Scenes of the executable outside the game's rotation: the two developer sandboxes, the
// screen that says why the game cannot start, and the empty frame benchmarks measure against.
enum class AppScene {
  UiSandbox = 7,
  RenderSandbox = 8,
  DataError = 9,
  Empty = 10,
};

struct SceneEntry {
  int buildIndex;
  std::string_view name;
};

inline constexpr std::array<SceneEntry, 11> kScenes = {{
    {static_cast<int>(Rovanta::MiniGame::Main), "Main"},
    {static_cast<int>(Rovanta::MiniGame::DirftRace), "GameDirftRace"},
    {static_cast<int>(Rovanta::MiniGame::PickMeUp), "GamePickMeUp"},
    {static_cast<int>(Rovanta::MiniGame::BallRace), "GameBallRace"},
    {static_cast<int>(Rovanta::MiniGame::WheelScale), "GameWheelScale"},
    {static_cast<int>(Rovanta::MiniGame::Match3D), "GameMatch3D"},
    {static_cast<int>(Rovanta::MiniGame::Loading), "Loading"},
    {static_cast<int>(AppScene::UiSandbox), "UiSandbox"},
    {static_cast<int>(AppScene::RenderSandbox), "RenderSandbox"},
    {static_cast<int>(AppScene::DataError), "DataError"},
    {static_cast<int>(AppScene::Empty), "Empty"},
}};

constexpr int SceneIndex(Rovanta::MiniGame scene) { return static_cast<int>(scene); }
constexpr int SceneIndex(AppScene scene) { return static_cast<int>(scene); }

// The table's name of a build index; empty for one outside the table.
constexpr std::string_view SceneName(int buildIndex) {
  for (const SceneEntry& entry : kScenes) {
    if (entry.buildIndex == buildIndex) return entry.name;
  }
  return {};
}

}  // namespace minigames
