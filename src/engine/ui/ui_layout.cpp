/*
 * Turns layout JSON into live UI objects, with a separate pass that judges whether a tree is
 * usable. Load reads a file and runs Check on it; Build, BuildChildren, Fill and MakePrefab then
 * take the tree, or a node found in it, and all end in FillNode. FillNode recurses: it sets a
 * node's rectangle, adds the parts the node asks for, builds its children, and only then adds what
 * depends on them. The builders do not call Check, so a tree that did not come from Load has no
 * range check unless the caller runs one.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/resources/assets.h"
#include "engine/resources/json_file.h"
#include "engine/ui/button.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/shadow.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_prefab.h"

namespace engine {

namespace {

using nlohmann::json;
using Binds = UiLayout::Binds;

// Leaves `out` untouched when it returns false, so a caller can put the default there first and
// ignore the result. A missing key is silent, a wrong shape is logged. A single number fills both
// components: "scale": 2 reads as (2, 2).
bool ReadVector2(const json& node, const char* key, Vector2& out) {
  auto it = node.find(key);
  if (it == node.end()) return false;
  if (it->is_number()) {
    out = Vector2(it->get<float>());
    return true;
  }
  if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    auto name = node.find("name");
    engine::LogWarning("layout: '{}' of '{}' is not [x, y]", key,
                       name != node.end() && name->is_string() ? name->get<std::string>() : "?");
    return false;
  }
  out = Vector2((*it)[0].get<float>(), (*it)[1].get<float>());
  return true;
}

// Any other word, "center" included, gives the centred alignment without a log line.
TextAnchor ReadAlignment(const std::string& align) {
  if (align == "left") return TextAnchor::MiddleLeft;
  if (align == "right") return TextAnchor::MiddleRight;
  if (align == "top") return TextAnchor::UpperCenter;
  if (align == "bottom") return TextAnchor::LowerCenter;
  return TextAnchor::MiddleCenter;
}

// Anchors, pivot, size and position are written even when the node omits them, so filling an
// existing object resets them to the defaults here; scale and rotation change only when given. A
// valid "stretch" wins and "anchor" is then not read. A malformed one is logged and the element is
// placed as if it had none.
void ApplyRect(RectTransform& rect, const json& node) {
  Vector2 size(100.f);
  auto stretch = node.find("stretch");
  const bool stretched =
      stretch != node.end() && stretch->is_array() && stretch->size() == 4 &&
      std::all_of(stretch->begin(), stretch->end(), [](const json& v) { return v.is_number(); });
  if (stretch != node.end() && !stretched) {
    LogWarning("layout: 'stretch' of '{}' is not [minX, minY, maxX, maxY]",
                       UiLayout::ReadString(node, "name", "?"));
  }
  if (stretched) {
    rect.SetAnchors(Vector2((*stretch)[0].get<float>(), (*stretch)[1].get<float>()),
                    Vector2((*stretch)[2].get<float>(), (*stretch)[3].get<float>()));
    // A stretched element starts from a zero size delta instead of 100 by 100; a "size" in the
    // node still replaces it below.
    size = Vector2(0.f);
  } else {
    Vector2 anchor(0.5f);
    ReadVector2(node, "anchor", anchor);
    rect.SetAnchors(anchor, anchor);
  }
  Vector2 pivot(0.5f), pos(0.f), scale(1.f);
  ReadVector2(node, "pivot", pivot);
  ReadVector2(node, "size", size);
  ReadVector2(node, "pos", pos);
  rect.SetPivot(pivot);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(pos);
  // Here the result matters: without a "scale" the rectangle keeps the one it has.
  if (ReadVector2(node, "scale", scale)) rect.SetLocalScale(Vector3(scale, 1.f));
  if (auto rot = node.find("rot"); rot != node.end() && rot->is_number()) {
    rect.SetLocalEulerAngles(Vector3(0.f, 0.f, rot->get<float>()));
  }
}

void ApplyImage(GameObject& object, const json& desc) {
  auto* image = object.AddComponent<Image>();
  image->SetSprite(UiLayout::ReadString(desc, "sprite"));
  image->SetColor(
      UiLayout::ParseColor(UiLayout::ReadString(desc, "color", "#FFFFFF"), Color::White()));
  image->SetRaycastTarget(UiLayout::ReadBool(desc, "raycast", true));
  const std::string fill = UiLayout::ReadString(desc, "fill");
  // "amount" and "origin" are read only when "fill" is given. A word other than "vertical" or
  // "radial" fills horizontally.
  if (!fill.empty()) {
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(fill == "vertical" ? Image::FillMethod::Vertical
                         : fill == "radial" ? Image::FillMethod::Radial360
                                            : Image::FillMethod::Horizontal);
    image->SetFillAmount(UiLayout::ReadFloat(desc, "amount", 1.f));
    if (auto origin = desc.find("origin"); origin != desc.end() && origin->is_number_integer()) {
      image->SetFillOrigin(origin->get<int>());
    }
  }
}

void ApplyText(GameObject& object, const json& desc) {
  auto* text = object.AddComponent<Text>();
  text->SetText(UiLayout::ReadString(desc, "value"));
  // Only a JSON integer counts: 24 is taken, while 24.0 leaves the label's own default size.
  if (auto size = desc.find("size"); size != desc.end() && size->is_number_integer()) {
    text->SetFontSize(size->get<int>());
  }
  text->SetColor(
      UiLayout::ParseColor(UiLayout::ReadString(desc, "color", "#FFFFFF"), Color::White()));
  text->SetAlignment(ReadAlignment(UiLayout::ReadString(desc, "align", "center")));
  text->SetBold(UiLayout::ReadBool(desc, "bold", false));
  // Labels shrink to fit their box unless told not to, down to kMinFitShare of their size.
  text->SetBestFit(UiLayout::ReadBool(desc, "fit", true));
  // Worked out after the font size is set, since it is a share of it. Rounding up keeps the result
  // from falling below the share: size 24 gives 14.4, so 15.
  const int smallest = static_cast<int>(std::ceil(text->fontSize() * UiLayout::kMinFitShare));
  if (auto min = desc.find("minSize"); min != desc.end() && min->is_number_integer()) {
    text->SetMinFontSize(min->get<int>());
  } else {
    text->SetMinFontSize(smallest);
  }
}

void ApplyOutline(GameObject& object, const json& desc) {
  auto* outline = object.AddComponent<Outline>();
  outline->effectColor = UiLayout::ParseColor(UiLayout::ReadString(desc, "color", "#000000"),
                                              Vector4(0.f, 0.f, 0.f, 1.f));
  const float width = UiLayout::ReadFloat(desc, "width", 4.f);
  // The negative y mirrors the sign convention of Shadow's default distance: a width of 4 becomes
  // (4, -4).
  outline->effectDistance = Vector2(width, -width);
}

void ApplyShadow(GameObject& object, const json& desc) {
  auto* shadow = object.AddComponent<Shadow>();
  // The default string is parsed like any other colour, giving alpha 64 of 255; the vector is used
  // only when the layout's own string is malformed.
  shadow->effectColor = UiLayout::ParseColor(UiLayout::ReadString(desc, "color", "#00000040"),
                                             Vector4(0.f, 0.f, 0.f, 0.25f));
  Vector2 offset(0.f, -10.f);
  ReadVector2(desc, "offset", offset);
  shadow->effectDistance = offset;
}

// The Button is added before the description is examined, so one with an unknown action still
// exists, just without a listener. The string form passes 0 to its handler, as does an object
// whose "arg" is missing or not an integer.
void ApplyButton(GameObject& object, const json& desc, const UiLayout::Actions& actions) {
  auto* button = object.AddComponent<Button>();
  // true: a button its builder wires in code.
  if (desc.is_boolean()) return;
  std::string action;
  int arg = 0;
  if (desc.is_string()) {
    action = desc.get<std::string>();
  } else if (desc.is_object()) {
    action = UiLayout::ReadString(desc, "action");
    if (auto a = desc.find("arg"); a != desc.end() && a->is_number_integer()) arg = a->get<int>();
  }
  if (action.empty()) return;
  auto it = actions.find(action);
  if (it == actions.end()) {
    LogWarning("layout: button '{}' asks for '{}', which this layout does not offer",
                       object.name(), action);
    return;
  }
  // The handler is copied into the listener, so the Actions map may be gone by the time of the
  // click.
  button->onClick.AddListener([fn = it->second, arg] { fn(arg); });
}

// The order matters. The rectangle comes first because SafeArea picks its edge from the anchors
// and shifts the offsets already set; the children come before "scroll", which looks one of them
// up; "active" comes last. A null `binds` means "bind" names are ignored.
void FillNode(GameObject& object, const json& node, const UiLayout::Actions& actions,
              Binds* binds) {
  if (!node.is_object()) {
    LogWarning("layout: an element of '{}' is not an object", object.name());
    return;
  }
  object.SetLayer(LayerMask::kUI);
  // An object without a RectTransform skips only this step; its parts and children are still made.
  if (auto* rect = RectTransform::Of(object.transform())) ApplyRect(*rect, node);
  if (auto image = node.find("image"); image != node.end() && image->is_object()) {
    ApplyImage(object, *image);
  }
  if (auto text = node.find("text"); text != node.end() && text->is_object()) {
    ApplyText(object, *text);
  }
  if (auto outline = node.find("outline"); outline != node.end() && outline->is_object()) {
    ApplyOutline(object, *outline);
  }
  if (auto shadow = node.find("shadow"); shadow != node.end() && shadow->is_object()) {
    ApplyShadow(object, *shadow);
  }
  if (auto button = node.find("button"); button != node.end()) {
    ApplyButton(object, *button, actions);
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const json& child : *children) {
      // The child object exists before its node is examined, so a child that is not an object
      // leaves an empty element with the default name and a log line.
      GameObject* made = GameObject::Create<RectTransform>(UiLayout::ReadString(child, "name", "Element"),
                                                           object.transform());
      FillNode(*made, child, actions, binds);
    }
  }
  // After the children: the list and its window are among them.
  if (UiLayout::ReadBool(node, "clip", false)) object.AddComponent<RectMask2D>();
  // The path is looked up from this object. When it is not found, the ScrollRect stays but has no
  // content to move.
  if (auto scroll = node.find("scroll"); scroll != node.end() && scroll->is_string()) {
    auto* view = object.AddComponent<ScrollRect>();
    Transform* content = object.transform()->Find(scroll->get<std::string>());
    if (auto* rect = content ? RectTransform::Of(content) : nullptr) {
      view->SetContent(rect);
    } else {
      LogWarning("layout: scroll view '{}' has no '{}'", object.name(),
                         scroll->get<std::string>());
    }
  }
  if (UiLayout::ReadBool(node, "safeArea", false)) object.AddComponent<SafeArea>();
  if (binds) {
    const std::string bind = UiLayout::ReadString(node, "bind");
    // Children have already bound themselves by now, so they precede their parent in a shared
    // list: if a panel and its child both bind as "row", Bound returns the child. The entries are
    // plain pointers and do not keep the objects alive.
    if (!bind.empty()) (*binds)[bind].push_back(&object);
  }
  // An inactive element is still fully built and bound, so code can find it and switch it on
  // later.
  if (!UiLayout::ReadBool(node, "active", true)) object.SetActive(false);
}

}  // namespace

std::string UiLayout::ReadString(const json& node, const char* key, const std::string& fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The object at `key`; an empty one when it is missing or of another kind.
json UiLayout::ReadObject(const json& node, const char* key) {
  auto it = node.is_object() ? node.find(key) : node.end();
  if (it == node.end()) return json::object();
  if (!it->is_object()) {
    LogWarning("layout: '{}' is not an object; left out", key);
    return json::object();
  }
  // A copy, so it stays valid without the layout and changes to it do not reach the tree.
  return *it;
}

float UiLayout::ReadFloat(const json& node, const char* key, float fallback) {
  auto it = node.is_object() ? node.find(key) : node.end();
  return it != node.end() && it->is_number() ? it->get<float>() : fallback;
}

bool UiLayout::ReadBool(const json& node, const char* key, bool fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

Vector4 UiLayout::ParseColor(std::string_view hex, const Vector4& fallback) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The length is tested first, so hex[0] is not read from an empty view.
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
    LogWarning("layout: colour '{}' is not #RRGGBB or #RRGGBBAA", hex);
    return fallback;
  }
  // Alpha starts at 255, which makes the six-digit form opaque.
  int channels[4] = {0, 0, 0, 255};
  // Each step reads one pair of digits after the '#'. "#FF8000" runs with i = 0, 2, 4 and gives
  // 255, 128, 0; nine characters add i = 6 for alpha.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = digit(hex[i + 1]), lo = digit(hex[i + 2]);
    if (hi < 0 || lo < 0) {
      LogWarning("layout: colour '{}' is not #RRGGBB or #RRGGBBAA", hex);
      return fallback;
    }
    channels[i / 2] = hi * 16 + lo;
  }
  return Color::Rgba255(channels[0], channels[1], channels[2], channels[3]);
}


// A node is tested before its children. The result points into the caller's tree and is valid only
// while that tree lives unchanged. The name "Element" that building gives an unnamed node is not
// in the JSON, so it is not matched here.
const json* UiLayout::FindNode(const json& node, std::string_view name) {
  if (!node.is_object()) return nullptr;
  if (ReadString(node, "name") == name) return &node;
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const json& child : *children) {
      if (const json* found = FindNode(child, name)) return found;
    }
  }
  return nullptr;
}

GameObject* UiLayout::Bound(const Binds& binds, std::string_view name) {
  auto it = binds.find(name);
  if (it == binds.end() || it->second.empty()) {
    LogWarning("layout: nothing is bound as '{}'", name);
    return nullptr;
  }
  return it->second.front();
}

namespace {

// Walks a layout tree; `where` is the path to `v` for the message ("children[2].size[0]").
bool CheckLayoutValue(const json& v, std::string& where, std::string& why) {
  // The limit itself passes: 100000 is accepted, 100001 is not.
  if (v.is_number()) {
    const double d = v.get<double>();
    if (std::isfinite(d) && std::abs(d) <= UiLayout::kMaxLayoutNumber) return true;
    why = fmt::format("{} is {}, outside ±{}", where, v.dump(), UiLayout::kMaxLayoutNumber);
    return false;
  }
  // Each step appends to the shared path and cuts it back to this length after success. On failure
  // the path is left as it is, because `why` already holds it and the callers return at once.
  const size_t mark = where.size();
  if (v.is_array()) {
    for (size_t i = 0; i < v.size(); ++i) {
      where += fmt::format("[{}]", i);
      if (!CheckLayoutValue(v[i], where, why)) return false;
      where.resize(mark);
    }
    return true;
  }
  // Strings, booleans and nulls pass unjudged; the readers deal with a wrong kind when building.
  if (!v.is_object()) return true;
  for (const auto& [key, value] : v.items()) {
    where += (where.empty() ? "" : ".") + key;
    // Applies to a "children" key at any depth. This is checked before descending, so the message
    // names the list and not something inside it.
    if (key == "children" &&
        (!value.is_array() ||
         !std::all_of(value.begin(), value.end(), [](const json& c) { return c.is_object(); }))) {
      why = where + " is not a list of elements";
      return false;
    }
    if (!CheckLayoutValue(value, where, why)) return false;
    where.resize(mark);
  }
  return true;
}

}  // namespace

bool UiLayout::Check(const json& layout, std::string_view file, std::string* error) {
  std::string why;
  std::string where;
  if (!layout.is_object() || layout.empty()) {
    why = layout.is_object() ? "holds no elements" : "not an object";
  } else {
    // The result can be dropped because every failing path writes `why`, and an empty `why` is the
    // verdict below. The walk stops at the first fault, so one field is reported at a time.
    CheckLayoutValue(layout, where, why);
  }
  if (why.empty()) return true;
  if (error) *error = fmt::format("{}: {}", file, why);
  return false;
}

std::optional<json> UiLayout::Load(std::string_view file, std::string* error) {
  std::string why;
  std::optional<json> layout = LoadJson(AssetPath(file), &why);
  // A layout that fails Check is emptied, so an unreadable file and an unusable one share the
  // report below. On success *error is not written.
  if (layout && !Check(*layout, file, &why)) layout.reset();
  if (!layout) {
    LogError("layout '{}' cannot be used: {}", file, why);
    if (error) *error = why;
  }
  return layout;
}

// Does not rename the object or clear it first: a second call on the same object builds the
// children again beside the old ones.
void UiLayout::Fill(GameObject& object, const json& node, const Actions& actions, Binds* binds) {
  FillNode(object, node, actions, binds);
}

GameObject* UiLayout::Build(const json& node, Transform* parent, const Actions& actions,
                            Binds* binds) {
  GameObject* object = GameObject::Create<RectTransform>(ReadString(node, "name", "Element"), parent);
  FillNode(*object, node, actions, binds);
  return object;
}

// The node's own rectangle, parts and "bind" are not applied, only those of its children. A
// missing or malformed list builds nothing, silently.
void UiLayout::BuildChildren(const json& node, Transform* parent, const Actions& actions,
                             Binds* binds) {
  auto children = node.is_object() ? node.find("children") : node.end();
  if (children == node.end() || !children->is_array()) return;
  for (const json& child : *children) Build(child, parent, actions, binds);
}

Prefab UiLayout::MakePrefab(const json& node, Actions actions) {
  return UiPrefab::Make(ReadString(node, "name", "Element"),
                        [node, actions = std::move(actions)](GameObject& root) {
                          FillNode(root, node, actions, nullptr);
                        });
}

}  // namespace engine
