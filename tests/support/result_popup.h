#pragma once
// The hub's result popup as a mini-game test sees it after a race or a table: how many are open,
// and an element of one by its path under "PanResult" while it is shown.

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "hub_ui/ui_result_ctrl.h"

namespace testsupport {

inline int PopupCount() {
  return static_cast<int>(engine::FindObjectsOfType<Rovanta::UIResultCtrl>().size());
}

inline engine::GameObject* Popup(const std::string& path) {
  for (Rovanta::UIResultCtrl* popup : engine::FindObjectsOfType<Rovanta::UIResultCtrl>()) {
    if (engine::Transform* t = popup->transform()->Find(path);
        t && t->gameObject()->activeInHierarchy()) {
      return t->gameObject();
    }
  }
  return nullptr;
}

}  // namespace testsupport
