/*
 * Registers itself as the shared instance on Awake and instantiates templates by index.
 */
#include "minigames/match3d/prefab_manager.h"

#include "engine/core/log.h"

namespace Match3D {

void PrefabManager::Awake() { m_Instance = this; }

engine::GameObject* PrefabManager::GetGoItem(int i) const {
  if (m_ListGoItems.empty()) {
    engine::LogWarning("Match3D::PrefabManager: no object templates");
    return nullptr;
  }
  // Negative indexes fall back too: -1 gives a copy of entry 0.
  const bool inList = i >= 0 && i < static_cast<int>(m_ListGoItems.size());
  return engine::Instantiate(m_ListGoItems[inList ? static_cast<size_t>(i) : 0]);
}

}  // namespace Match3D
