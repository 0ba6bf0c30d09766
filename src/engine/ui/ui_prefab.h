#pragma once
// Templates of UI elements: a Prefab whose root is made with a RectTransform (on the UI layer),
// so a copy keeps the anchors and anchored position its builder gave it under any parent.

#include <functional>
#include <string>

#include "engine/core/prefab.h"

namespace engine {

class UiPrefab {
 public:
  static Prefab Make(std::string name, std::function<void(GameObject& root)> build);
};

}  // namespace engine
