#pragma once
// The real hub scene with its HUD, and helpers to reach the HUD's elements and tap them through
// the input system and the event system, as a player's finger would.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "economy/gold_string_util.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/hub_world.h"
#include "hub_ui/ui_mgr.h"

namespace hudtest {

class HudWorld : public hubtest::HubWorld {
 public:
  HudWorld() { Rovanta::UIMgr::isDevRun = false; }

  // Builds the hub with the tutorial over (unless asked otherwise) and runs its first frame, in
  // which the HUD starts.
  void Start(int guideStage = 3) {
    Guide(guideStage);
    LoadHub();
    world.Frame();
  }

  Rovanta::UIMgr& hud() const { return *Rovanta::UIMgr::instance; }

  // The element at `path` under the HUD (inactive ones too); fails the test when missing.
  engine::GameObject* At(const std::string& path) const {
    engine::Transform* t = hud().transform()->Find(path);
    EXPECT_NE(t, nullptr) << "no HUD element " << path;
    return t ? t->gameObject() : nullptr;
  }
  std::string TextAt(const std::string& path) const {
    engine::GameObject* o = At(path);
    auto* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<no text>";
  }
  bool ActiveAt(const std::string& path) const {
    engine::GameObject* o = At(path);
    return o && o->activeInHierarchy();
  }

  // A press and a release at the element's centre, one frame each.
  void Tap(engine::GameObject* element) {
    ASSERT_NE(element, nullptr);
    auto* rect = dynamic_cast<engine::RectTransform*>(element->transform());
    ASSERT_NE(rect, nullptr);
    const std::array<engine::Vector3, 4> c = rect->worldCorners();
    const engine::Vector2 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2);
    engine::InputSystem::Get().PushPointerDown(0, centre);
    world.Frame();
    engine::InputSystem::Get().PushPointerUp(0, centre);
    world.Frame();
  }
  void Tap(const std::string& path) { Tap(At(path)); }

  // The panel's rows in display order, by the name on each row.
  static std::vector<std::string> RowNames(engine::GameObject* panel) {
    std::vector<std::string> names;
    engine::Transform* content = panel->transform()->Find("ImageBg/ScrollView/Viewport/Content");
    if (!content) return names;
    for (engine::Transform* row : content->children()) {
      if (!row->gameObject()->activeSelf()) continue;  // closed rows wait for the frame's end
      engine::Transform* name = row->Find("Item/TxtTips");
      auto* text = name ? name->gameObject()->GetComponent<engine::Text>() : nullptr;
      names.push_back(text ? text->text() : "?");
    }
    return names;
  }

  // The car table's names for ids, in the order given.
  static std::vector<std::string> CarNames(const std::vector<int>& ids) {
    std::vector<std::string> names;
    for (int id : ids) names.push_back(tables().GetCarInfoByID(id)->name);
    return names;
  }
};

inline bool IsColour(const engine::Graphic* g, const engine::Vector4& c) {
  return g && g->color() == c;
}

}  // namespace hudtest
