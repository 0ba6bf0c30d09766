#pragma once
// The pick-up run's state. Nothing ever enters PauseGame: the return page freezes the run with
// the time scale instead.

namespace PickMeUp {

enum class E_GameState {
  ReadyGame = 0,
  RunGame = 1,
  PauseGame = 2,
  OverGame = 3,
};

}  // namespace PickMeUp
