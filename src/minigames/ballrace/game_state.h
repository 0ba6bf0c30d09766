#pragma once
// The ball race's states and bend directions.

namespace GameBallRace {

enum class GameState { ReadyGame = 0, PauseGame = 1, RunGame = 2, OverGame = 3 };

// Which way the world bends while the race runs. Up is never picked.
enum class RandomRoadDir { foward = 0, Up = 1, Left = 2, Right = 3 };

}  // namespace GameBallRace
