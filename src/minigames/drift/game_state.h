#pragma once
// The drift game's three states.

namespace gameDirft {

enum class GameState { ReadyGame = 0, RunGame = 1, EndGame = 2 };

}  // namespace gameDirft
