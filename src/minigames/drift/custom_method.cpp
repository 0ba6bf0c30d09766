#include "minigames/drift/custom_method.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace gameDirft {

void CustomMethod::DestroyChildren(engine::Transform* t) {
  if (!t) return;
  while (t->childCount() > 0) {
    engine::Transform* child = t->GetChild(0);
    if (engine::IsPlaying()) {
      child->SetParent(nullptr);
      engine::Destroy(child->gameObject());
    } else {
      engine::DestroyImmediate(child->gameObject());
    }
  }
}

}  // namespace gameDirft
