#pragma once
// What a match object is doing: lying loose on the table, being dragged, or lying in a slot.

namespace Match3D {

enum class ObjectState {
  Ready = 0,
  Choose = 1,
  MoveEnd = 2,
};

}  // namespace Match3D
