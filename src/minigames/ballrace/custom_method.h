#pragma once
// Helpers of the ball race's scene code.

namespace engine {
class Transform;
}

namespace GameBallRace {

class CustomMethod {
 public:
  // Removes every child of `parent`: detached at once and destroyed at the end of the frame
  // while the game runs, destroyed at once otherwise.
  static void DestroyChildren(engine::Transform* parent);
};

}  // namespace GameBallRace
