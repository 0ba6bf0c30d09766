#pragma once
// Small helpers of the drift race's scene code.

namespace engine {
class Transform;
}

namespace gameDirft {

class CustomMethod {
 public:
  // Removes every child of `t`: each is detached at once and destroyed at the end of the frame.
  static void DestroyChildren(engine::Transform* t);
};

}  // namespace gameDirft
