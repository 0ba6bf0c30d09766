#pragma once
// Removes every child of `parent`: while the game runs each is detached at once and destroyed at
// the end of the frame (so a rebuild in the same frame starts from an empty parent); outside of
// play each is destroyed at once. The mini-games' CustomMethod.DestroyChildren are this.

namespace engine {
class Transform;
}

namespace minigames {

void DestroyChildren(engine::Transform* parent);

}  // namespace minigames
