#pragma once
// What every mini-game panel does when it wires itself: a field the scene left empty is looked
// up by its child path under the panel (an object, a transform of a kind, or a component), with
// a log line naming the panel and the path when it is not there.

#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace minigames {

template <typename T>
void FindIfEmpty(engine::Ref<T>& field, const engine::Transform* root, const char* path) {
  if (field || !root) return;
  engine::Transform* child = root->Find(path);
  if (!child) {
    engine::LogWarning("panel '{}': no child '{}'", root->gameObject()->name(), path);
    return;
  }
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    field = child->gameObject();
  } else if constexpr (std::is_base_of_v<engine::Transform, T>) {
    field = dynamic_cast<T*>(child);
  } else {
    field = child->gameObject()->template GetComponent<T>();
    if (!field) {
      engine::LogWarning("panel '{}': '{}' lacks its component", root->gameObject()->name(), path);
    }
  }
}

inline void SetActive(engine::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace minigames
