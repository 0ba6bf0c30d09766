/*
 * Combines the caller's build function with a root factory that creates the object with a
 * RectTransform and sets its layer to UI.
 */
#include "engine/ui/ui_prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Prefab UiPrefab::Make(std::string name, std::function<void(GameObject& root)> build) {
  auto makeRoot = [](const std::string& rootName) {
    GameObject* root = GameObject::Create<RectTransform>(rootName);
    root->SetLayer(LayerMask::kUI);
    return root;
  };
  return Prefab{std::move(name), std::move(build), makeRoot};
}

}  // namespace engine
