#include "engine/ui/ui_prefab.h"

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

Prefab UiPrefab::Make(std::string name, std::function<void(GameObject& root)> build) {
  Prefab prefab{std::move(name), std::move(build)};
  prefab.makeRoot = [](const std::string& rootName) {
    GameObject* root = GameObject::Create<RectTransform>(rootName);
    root->SetLayer(LayerMask::kUI);
    return root;
  };
  return prefab;
}

}  // namespace engine
