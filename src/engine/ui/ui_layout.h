#pragma once
// Builds UI panels from JSON layouts (files under assets/layouts/) into Canvas objects:
// RectTransform, Image, Text, Button, ScrollRect and their effects, at the child paths the
// layout names. Every panel of the game is written in this one format.
//
// A layout node: {"name", "anchor": [x, y] | "stretch": [minX, minY, maxX, maxY], "pivot",
// "pos", "size", "scale", "rot" (degrees about z), "active", "bind": NAME,
// "image": {"sprite", "color", "raycast", "fill": "horizontal" | "vertical" | "radial", "amount",
// "origin"},
// "text": {"value", "size", "color", "align", "bold", "fit", "minSize", "samples"},
// "outline": {"color", "width"}, "shadow": {"color", "offset": [x, y]},
// "button": ACTION | {"action", "arg"} | true, "scroll": CONTENT-PATH, "clip": true,
// "safeArea": true (an edge group kept inside the screen's safe area, see SafeArea),
// "children": [...]}. Colours are "#RRGGBB" or "#RRGGBBAA"; ACTION names a handler the builder
// of that layout offers; `true` makes a button its builder wires in code. "bind" collects the
// element under that name for the builder to wire.
// A text shrinks to fit its box (best fit) unless "fit" is false, down to "minSize" (else
// kMinFitShare of its size). "samples" lists the texts its code may write there; the layout
// test checks that they fit too.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/math/math.h"

namespace engine {

class RectTransform;
class Transform;

class UiLayout {
 public:
  // The smallest share of its size a best-fit text shrinks to when its layout names no minimum.
  static constexpr float kMinFitShare = 0.6f;

  using Action = std::function<void(int arg)>;
  using Actions = std::map<std::string, Action, std::less<>>;
  // Elements of a layout by their "bind" name, in build order.
  using Binds = std::map<std::string, std::vector<GameObject*>, std::less<>>;

  // Layout numbers (positions, sizes, font sizes) beyond this are a broken file, not a design.
  static constexpr double kMaxLayoutNumber = 100000;
  // True for a layout the builders can use: a non-empty object, every number finite and within
  // ±kMaxLayoutNumber, every "children" a list of elements. Otherwise false with the file and
  // the field at fault in *error.
  static bool Check(const nlohmann::json& layout, std::string_view file, std::string* error);
  // The layout file under the asset folder; nothing (and a log line naming the file) when it
  // cannot be read or fails Check.
  static std::optional<nlohmann::json> Load(std::string_view file, std::string* error = nullptr);

  // One element with its children under `parent`.
  static GameObject* Build(const nlohmann::json& node, Transform* parent, const Actions& actions,
                           Binds* binds = nullptr);
  // The children of `node` under `parent` (a layout whose root stands for an existing object).
  static void BuildChildren(const nlohmann::json& node, Transform* parent, const Actions& actions,
                            Binds* binds = nullptr);
  // Gives an existing UI object (a template's root) the node's rectangle, parts and children.
  static void Fill(GameObject& object, const nlohmann::json& node, const Actions& actions,
                   Binds* binds = nullptr);
  // A template that builds `node` afresh for every copy.
  static Prefab MakePrefab(const nlohmann::json& node, Actions actions);

  // The first node named `name` in the layout tree, depth first.
  static const nlohmann::json* FindNode(const nlohmann::json& node, std::string_view name);
  // The first element bound as `name`, or nullptr with a log line.
  static GameObject* Bound(const Binds& binds, std::string_view name);
  // Its component T (or its RectTransform), or nullptr with a log line.
  template <typename T>
  static T* BoundPart(const Binds& binds, std::string_view name);

  // Readers of optional node fields: the fallback when a field is missing or of another kind.
  static std::string ReadString(const nlohmann::json& node, const char* key,
                                const std::string& fallback = "");
  static float ReadFloat(const nlohmann::json& node, const char* key, float fallback);
  static bool ReadBool(const nlohmann::json& node, const char* key, bool fallback);
  // The object at `key`; an empty one when it is missing or of another kind.
  static nlohmann::json ReadObject(const nlohmann::json& node, const char* key);

  // "#RRGGBB" / "#RRGGBBAA"; `fallback` (and a log line) for anything else.
  static Vector4 ParseColor(std::string_view hex, const Vector4& fallback);
};

template <typename T>
T* UiLayout::BoundPart(const Binds& binds, std::string_view name) {
  GameObject* o = Bound(binds, name);
  if (!o) return nullptr;
  if constexpr (std::is_base_of_v<Transform, T>) {
    return dynamic_cast<T*>(o->transform());
  } else {
    T* part = o->GetComponent<T>();
    if (!part) LogWarning("layout: '{}' lacks the component it is bound for", o->name());
    return part;
  }
}

}  // namespace engine
