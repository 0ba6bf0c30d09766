#pragma once
// Builds a mini-game's panel from its layout file (assets/layouts/, engine::UiLayout's format)
// under a canvas and puts the panel's controller on the layout's root, where it looks up its
// fields by child path. A layout that cannot be read leaves the panel empty (and a log line); the
// controller is there either way.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"

namespace minigames {

template <typename Panel>
Panel* BuildPanel(std::string_view layoutFile, engine::Transform* canvas,
                  const engine::UiLayout::Actions& actions = {}) {
  engine::GameObject* root = nullptr;
  if (auto layout = engine::UiLayout::Load(layoutFile)) {
    root = engine::UiLayout::Build(*layout, canvas, actions);
  } else {
    root = engine::GameObject::Create<engine::RectTransform>("Panel", canvas);
  }
  return root->AddComponent<Panel>();
}

}  // namespace minigames
