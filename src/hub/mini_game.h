#pragma once
// The seven scenes of the build by number: the hub, the five mini-games in rotation order, and
// the loading scene every change of scene goes through.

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
