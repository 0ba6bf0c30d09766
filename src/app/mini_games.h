#pragma once
// The registry's rows of the five mini-games of the build.

namespace app {

// Adds one MiniGameRegistry row per mini-game (idempotent).
void RegisterMiniGames();

}  // namespace app
