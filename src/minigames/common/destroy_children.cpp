#include "minigames/common/destroy_children.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace minigames {

void DestroyChildren(engine::Transform* parent) {
  if (!parent) return;
  while (parent->childCount() > 0) {
    engine::Transform* child = parent->GetChild(0);
    if (engine::IsPlaying()) {
      // The detach is what ends the loop: the destroy itself waits for the frame's end.
      child->SetParent(nullptr);
      engine::Destroy(child->gameObject());
    } else {
      engine::DestroyImmediate(child->gameObject());
    }
  }
}

}  // namespace minigames
