#pragma once
// The seven scenes of the game by build index and name.

namespace app {

// Registers every scene of the game with the current engine.
void RegisterBuildList();

}  // namespace app
