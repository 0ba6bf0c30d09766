#pragma once
// Where a game of 3D match stands: waiting for the first tap, running, or over (with the hub's
// result popup open). Nothing enters PauseGame; the value keeps its number.

namespace Match3D {

enum class GameState {
  ReadyGame = 0,
  PauseGame = 1,
  RunGame = 2,
  OverGame = 3,
};

}  // namespace Match3D
