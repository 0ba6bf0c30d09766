#pragma once
// Small helpers of the match game's scene code.

namespace engine {
class Transform;
}

namespace Match3D {

class CustomMethod {
 public:
  // Removes every child of `t`. While the game runs each child is detached first and then
  // destroyed at the end of the frame, so the loop ends although the children still exist;
  // outside play each child is destroyed at once.
  static void DestroyChildren(engine::Transform* t);
};

}  // namespace Match3D
