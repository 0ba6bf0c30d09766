#pragma once
// The match scene's store of object templates, one per kind in kind order (entry 0 is Car_001).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/prefab.h"

namespace engine {
class GameObject;
}

namespace Match3D {

class PrefabManager : public engine::Component {
 public:
  static inline engine::Ref<PrefabManager> m_Instance;

  std::vector<engine::Prefab> m_ListGoItems;

  // A new copy of entry i (from 0), or of the first template when i is not below the list's
  // length; nullptr when the list is empty.
  engine::GameObject* GetGoItem(int i) const;

  void Awake() override;
};

}  // namespace Match3D
