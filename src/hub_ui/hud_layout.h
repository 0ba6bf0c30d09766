#pragma once
// Builds the hub's HUD, its upgrade panels, car shop and coin shop from the JSON layouts under
// assets/layouts/ (written in engine::UiLayout's format), and wires them to the HUD's handlers.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_layout.h"
#include "hub_ui/item_type.h"

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace Rovanta {

class UIMgr;

// Builds the HUD under `canvasParent` (the transform of the hub's UI canvas); nullptr makes that
// canvas first, the root "UICanvas". Returns the HUD, never nullptr: a missing or broken layout
// leaves it without elements (and a log line), and the hub still runs.
UIMgr* BuildHud(engine::Transform* canvasParent);

// Anchored-position tweens of UI elements.
engine::Tween DOAnchorPosX(engine::RectTransform* rect, float x, float duration);
engine::Tween DOAnchorPosY(engine::RectTransform* rect, float y, float duration);

class HudLayout {
 public:
  static constexpr const char* kHudFile = "layouts/hud.json";
  static constexpr const char* kUpgradePanelFile = "layouts/upgrade_panel.json";
  static constexpr const char* kShopPanelFile = "layouts/shop_panel.json";

  using Action = engine::UiLayout::Action;
  using Actions = engine::UiLayout::Actions;

  // The panels. Each is built inactive under `parent`, named by its layout.
  static engine::GameObject* BuildUpgradePanel(const nlohmann::json& layout, ItemType kind,
                                               engine::Transform* parent);
  static engine::GameObject* BuildCarShop(const nlohmann::json& layout, engine::Transform* parent);
};

}  // namespace Rovanta
