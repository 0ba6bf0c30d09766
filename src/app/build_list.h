#pragma once
// The scenes of the game by build index and name, and the developer scenes after them.

namespace app {

// Registers every scene of the game with the current engine.
void RegisterBuildList();

}  // namespace app
