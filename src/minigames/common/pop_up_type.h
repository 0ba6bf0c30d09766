#pragma once
// The page the shared result popup of the mini-games opens on.

namespace Rovanta {

enum class PopUpType {
  Return = 0,  // the player asked to leave the mini-game
  Win = 1,
  Fail = 2,
};

}  // namespace Rovanta
