#pragma once
// Which slot of the drop zone a dragged object is over (the first or the second), or none; once
// it is dropped, the slot it lies in.

namespace Match3D {

enum class TouchState {
  NuLL = 0,
  MoveFirst = 1,
  MoveSecond = 2,
};

}  // namespace Match3D
