#pragma once
// Builds the hub's HUD, its upgrade panels, car shop and coin shop from the JSON layouts under
// assets/layouts/, and wires them to the HUD's handlers.
//
// A layout node: {"name", "anchor": [x, y] | "stretch": [minX, minY, maxX, maxY], "pivot",
// "pos", "size", "scale", "rot" (degrees about z), "active", "image": {"sprite", "color",
// "raycast", "fill"}, "text": {"value", "size", "color", "align", "bold"}, "button": ACTION |
// {"action", "arg"}, "scroll": CONTENT-PATH, "clip": true, "children": [...]}. Colours are
// "#RRGGBB" or "#RRGGBBAA"; ACTION names a handler the builder of that layout offers.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"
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

  using Action = std::function<void(int arg)>;
  using Actions = std::map<std::string, Action, std::less<>>;

  // The layout file under the asset folder; nothing (and a log line) when it cannot be read.
  static std::optional<nlohmann::json> Load(std::string_view file);
  // One element with its children under `parent`.
  static engine::GameObject* Build(const nlohmann::json& node, engine::Transform* parent,
                                   const Actions& actions);
  // Gives an existing UI object (a template's root) the node's rectangle, parts and children.
  static void Fill(engine::GameObject& object, const nlohmann::json& node, const Actions& actions);
  // A template that builds `node` afresh for every copy.
  static engine::Prefab MakePrefab(const nlohmann::json& node, Actions actions);

  // "#RRGGBB" / "#RRGGBBAA"; `fallback` (and a log line) for anything else.
  static engine::Vector4 ParseColor(std::string_view hex, const engine::Vector4& fallback);

  // The panels. Each is built inactive under `parent`, named by its layout.
  static engine::GameObject* BuildUpgradePanel(const nlohmann::json& layout, ItemType kind,
                                               engine::Transform* parent);
  static engine::GameObject* BuildCarShop(const nlohmann::json& layout, engine::Transform* parent);
};

}  // namespace Rovanta
