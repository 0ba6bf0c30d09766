#include "hub_ui/hud_layout.h"

#include <algorithm>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/resources/assets.h"
#include "engine/resources/json_file.h"
#include "engine/tween/do_tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/color.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_prefab.h"
#include "hub_ui/car_item.h"
#include "hub_ui/guide_managers.h"
#include "hub_ui/item_ctrl.h"
#include "hub_ui/popup_layout.h"
#include "hub_ui/roulette_ctrl.h"
#include "hub_ui/shop_ctrl.h"
#include "hub_ui/ui_car_shop_ctrl.h"
#include "hub_ui/ui_item_ctrl.h"
#include "hub_ui/ui_mgr.h"
#include "hub_ui/ui_offline_ctrl.h"
#include "services/sdk_mgr.h"

namespace Rovanta {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using nlohmann::json;

// Elements of a layout by their "bind" name, in build order.
using Binds = std::map<std::string, std::vector<GameObject*>, std::less<>>;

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

std::string ReadString(const json& node, const char* key, const std::string& fallback = "") {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// The object at `key`; an empty one when it is missing or of another kind.
json ReadObject(const json& node, const char* key) {
  auto it = node.is_object() ? node.find(key) : node.end();
  if (it == node.end()) return json::object();
  if (!it->is_object()) {
    engine::LogWarning("layout: '{}' is not an object; left out", key);
    return json::object();
  }
  return *it;
}

float ReadFloat(const json& node, const char* key, float fallback) {
  auto it = node.is_object() ? node.find(key) : node.end();
  return it != node.end() && it->is_number() ? it->get<float>() : fallback;
}

bool ReadBool(const json& node, const char* key, bool fallback) {
  auto it = node.find(key);
  return it != node.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

engine::TextAnchor ReadAlignment(const std::string& align) {
  if (align == "left") return engine::TextAnchor::MiddleLeft;
  if (align == "right") return engine::TextAnchor::MiddleRight;
  if (align == "top") return engine::TextAnchor::UpperCenter;
  if (align == "bottom") return engine::TextAnchor::LowerCenter;
  return engine::TextAnchor::MiddleCenter;
}

void ApplyRect(RectTransform& rect, const json& node) {
  Vector2 size(100.f);
  auto stretch = node.find("stretch");
  const bool stretched =
      stretch != node.end() && stretch->is_array() && stretch->size() == 4 &&
      std::all_of(stretch->begin(), stretch->end(), [](const json& v) { return v.is_number(); });
  if (stretch != node.end() && !stretched) {
    engine::LogWarning("layout: 'stretch' of '{}' is not [minX, minY, maxX, maxY]",
                       ReadString(node, "name", "?"));
  }
  if (stretched) {
    rect.SetAnchors(Vector2((*stretch)[0].get<float>(), (*stretch)[1].get<float>()),
                    Vector2((*stretch)[2].get<float>(), (*stretch)[3].get<float>()));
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
  if (ReadVector2(node, "scale", scale)) rect.SetLocalScale(engine::Vector3(scale, 1.f));
  if (auto rot = node.find("rot"); rot != node.end() && rot->is_number()) {
    rect.SetLocalEulerAngles(engine::Vector3(0.f, 0.f, rot->get<float>()));
  }
}

void ApplyImage(GameObject& object, const json& desc) {
  auto* image = object.AddComponent<engine::Image>();
  image->SetSprite(ReadString(desc, "sprite"));
  image->SetColor(
      HudLayout::ParseColor(ReadString(desc, "color", "#FFFFFF"), engine::Color::White()));
  image->SetRaycastTarget(ReadBool(desc, "raycast", true));
  const std::string fill = ReadString(desc, "fill");
  if (!fill.empty()) {
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(fill == "vertical" ? engine::Image::FillMethod::Vertical
                         : fill == "radial" ? engine::Image::FillMethod::Radial360
                                            : engine::Image::FillMethod::Horizontal);
  }
}

void ApplyText(GameObject& object, const json& desc) {
  auto* text = object.AddComponent<engine::Text>();
  text->SetText(ReadString(desc, "value"));
  if (auto size = desc.find("size"); size != desc.end() && size->is_number_integer()) {
    text->SetFontSize(size->get<int>());
  }
  text->SetColor(
      HudLayout::ParseColor(ReadString(desc, "color", "#FFFFFF"), engine::Color::White()));
  text->SetAlignment(ReadAlignment(ReadString(desc, "align", "center")));
  text->SetBold(ReadBool(desc, "bold", false));
}

void ApplyButton(GameObject& object, const json& desc, const HudLayout::Actions& actions) {
  auto* button = object.AddComponent<engine::Button>();
  // true: a button its builder wires in code.
  if (desc.is_boolean()) return;
  std::string action;
  int arg = 0;
  if (desc.is_string()) {
    action = desc.get<std::string>();
  } else if (desc.is_object()) {
    action = ReadString(desc, "action");
    if (auto a = desc.find("arg"); a != desc.end() && a->is_number_integer()) arg = a->get<int>();
  }
  if (action.empty()) return;
  auto it = actions.find(action);
  if (it == actions.end()) {
    engine::LogWarning("layout: button '{}' asks for '{}', which this layout does not offer",
                       object.name(), action);
    return;
  }
  button->onClick.AddListener([fn = it->second, arg] { fn(arg); });
}

void FillNode(GameObject& object, const json& node, const HudLayout::Actions& actions,
              Binds* binds) {
  if (!node.is_object()) {
    engine::LogWarning("layout: an element of '{}' is not an object", object.name());
    return;
  }
  object.SetLayer(engine::LayerMask::kUI);
  if (auto* rect = dynamic_cast<RectTransform*>(object.transform())) ApplyRect(*rect, node);
  if (auto image = node.find("image"); image != node.end() && image->is_object()) {
    ApplyImage(object, *image);
  }
  if (auto text = node.find("text"); text != node.end() && text->is_object()) {
    ApplyText(object, *text);
  }
  if (auto button = node.find("button"); button != node.end()) {
    ApplyButton(object, *button, actions);
  }
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const json& child : *children) {
      GameObject* made = GameObject::Create<RectTransform>(ReadString(child, "name", "Element"),
                                                           object.transform());
      FillNode(*made, child, actions, binds);
    }
  }
  // After the children: the list and its window are among them.
  if (ReadBool(node, "clip", false)) object.AddComponent<engine::RectMask2D>();
  if (auto scroll = node.find("scroll"); scroll != node.end() && scroll->is_string()) {
    auto* view = object.AddComponent<engine::ScrollRect>();
    engine::Transform* content = object.transform()->Find(scroll->get<std::string>());
    if (auto* rect = content ? dynamic_cast<RectTransform*>(content) : nullptr) {
      view->SetContent(rect);
    } else {
      engine::LogWarning("layout: scroll view '{}' has no '{}'", object.name(),
                         scroll->get<std::string>());
    }
  }
  if (binds) {
    const std::string bind = ReadString(node, "bind");
    if (!bind.empty()) (*binds)[bind].push_back(&object);
  }
  if (!ReadBool(node, "active", true)) object.SetActive(false);
}

// The first node named `name` in the layout tree, depth first.
const json* FindNode(const json& node, std::string_view name) {
  if (!node.is_object()) return nullptr;
  if (ReadString(node, "name") == name) return &node;
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (const json& child : *children) {
      if (const json* found = FindNode(child, name)) return found;
    }
  }
  return nullptr;
}

GameObject* First(const Binds& binds, std::string_view name) {
  auto it = binds.find(name);
  if (it == binds.end() || it->second.empty()) {
    engine::LogWarning("HUD layout: nothing is bound as '{}'", name);
    return nullptr;
  }
  return it->second.front();
}

template <typename T>
T* FirstPart(const Binds& binds, std::string_view name) {
  GameObject* o = First(binds, name);
  if (!o) return nullptr;
  if constexpr (std::is_base_of_v<engine::Transform, T>) {
    return dynamic_cast<T*>(o->transform());
  } else {
    T* part = o->GetComponent<T>();
    if (!part) engine::LogWarning("HUD layout: '{}' has no {}", o->name(), typeid(T).name());
    return part;
  }
}

void Stretch(RectTransform* rect) {
  rect->SetAnchors(Vector2(0.f), Vector2(1.f));
  rect->SetPivot(Vector2(0.5f));
  rect->SetSizeDelta(Vector2(0.f));
  rect->SetAnchoredPosition(Vector2(0.f));
}

template <typename Method>
HudLayout::Action Call(engine::Ref<UIMgr> hud, Method method) {
  return [hud, method](int) {
    if (UIMgr* h = hud) (h->*method)();
  };
}

HudLayout::Actions HudActions(engine::Ref<UIMgr> hud) {
  HudLayout::Actions actions{
      {"OnBtnCarShopClick", Call(hud, &UIMgr::OnBtnCarShopClick)},
      {"OnBtnProfitUIClick", Call(hud, &UIMgr::OnBtnProfitUIClick)},
      {"OnBtnOilUIClick", Call(hud, &UIMgr::OnBtnOilUIClick)},
      {"OnBtnSpeedUIClick", Call(hud, &UIMgr::OnBtnSpeedUIClick)},
      {"OnBtnCoinShopClick", Call(hud, &UIMgr::OnBtnCoinShopClick)},
      {"OnBtnChallengeClick", Call(hud, &UIMgr::OnBtnChallengeClick)},
      {"OnBtnFoldClick", Call(hud, &UIMgr::OnBtnFoldClick)},
      {"OnBtnLimitDoubleClick", Call(hud, &UIMgr::OnBtnLimitDoubleClick)},
      {"OnBtnSuperRoadsterClick", Call(hud, &UIMgr::OnBtnSuperRoadsterClick)},
      {"OnBtnAddGoldClick", Call(hud, &UIMgr::OnBtnAddGoldClick)},
      {"OnBtnSoundClick", Call(hud, &UIMgr::OnBtnSoundClick)},
      {"OnBtnVibrateClick", Call(hud, &UIMgr::OnBtnVibrateClick)},
  };
  actions["OnBtnRouletteClick"] = [hud](int open) {
    if (UIMgr* h = hud) h->OnBtnRouletteClick(open != 0);
  };
  actions["OnBtnMiniGameClick"] = [hud](int gameID) {
    if (UIMgr* h = hud) h->OnBtnMiniGameClick(gameID);
  };
  // The coin shop's pack and close buttons.
  actions["ButtonBuy"] = [hud](int id) {
    UIMgr* h = hud;
    if (h && h->panCoinShopUIObj) {
      if (auto* shop = h->panCoinShopUIObj->GetComponent<ShopCtrl>()) shop->ButtonBuy(id);
    }
  };
  actions["OnBtnCoinShopCloseClick"] = [hud](int) {
    UIMgr* h = hud;
    if (h && h->panCoinShopUIObj) h->panCoinShopUIObj->SetActive(false);
  };
  return actions;
}

void WireHud(UIMgr& hud, const Binds& binds, const json& layout) {
  hud.panCoinShopUIObj = First(binds, "panCoinShopUIObj");
  if (hud.panCoinShopUIObj) hud.panCoinShopUIObj->AddComponent<ShopCtrl>();
  hud.panTopTrm = FirstPart<RectTransform>(binds, "panTopTrm");
  hud.panLeftTrm = FirstPart<RectTransform>(binds, "panLeftTrm");
  hud.panRightTrm = FirstPart<RectTransform>(binds, "panRightTrm");
  hud.panBottomTrm = FirstPart<RectTransform>(binds, "panBottomTrm");
  hud.btnBgRtm = FirstPart<RectTransform>(binds, "btnBgRtm");
  hud.unfoldImgRtm = FirstPart<RectTransform>(binds, "unfoldImgRtm");
  if (auto it = binds.find("btnMiniGames"); it != binds.end()) {
    for (GameObject* button : it->second) {
      hud.btnMiniGames.emplace_back(dynamic_cast<RectTransform*>(button->transform()));
    }
  }
  hud.txtGold = FirstPart<engine::Text>(binds, "txtGold");
  hud.txtCarNum = FirstPart<engine::Text>(binds, "txtCarNum");
  hud.txtGoldSpeed = FirstPart<engine::Text>(binds, "txtGoldSpeed");
  hud.txtMiniMaxLv = FirstPart<engine::Text>(binds, "txtMiniMaxLv");
  hud.coinBuffBtnObj = First(binds, "coinBuffBtnObj");
  hud.txtCoinBuff = FirstPart<engine::Text>(binds, "txtCoinBuff");
  hud.buffVideoImg = First(binds, "buffVideoImg");
  hud.imgBuffBg = FirstPart<engine::Image>(binds, "imgBuffBg");
  const json sprites = ReadObject(layout, "sprites");
  hud.cBuffBgSprite = ReadString(sprites, "cBuffBgSprite", "UI/Button");
  hud.sBuffBgSprite = ReadString(sprites, "sBuffBgSprite", "UI/RoundRect");
  hud.txtOilNum = FirstPart<engine::Text>(binds, "txtOilNum");
  hud.imgOilRate = FirstPart<engine::Image>(binds, "imgOilRate");
  hud.txtRoundProfit = FirstPart<engine::Text>(binds, "txtRoundProfit");
  if (hud.txtRoundProfit) {
    if (const json* node = FindNode(layout, hud.txtRoundProfit->gameObject()->name())) {
      json copy = *node;
      copy["active"] = true;
      copy.erase("bind");
      hud.roundProfitPrefab = HudLayout::MakePrefab(copy, {});
    }
  }
  hud.superRoadsterBtnObj = First(binds, "superRoadsterBtnObj");
  hud.txtOilFullTime = FirstPart<engine::Text>(binds, "txtOilFullTime");
  hud.m_goOil = First(binds, "m_goOil");
  hud.m_goDoubleSpeed = First(binds, "m_goDoubleSpeed");
  hud.btnAddGoldObj = First(binds, "btnAddGoldObj");
  hud.imgSound = FirstPart<engine::Image>(binds, "imgSound");
  hud.imgVibrate = FirstPart<engine::Image>(binds, "imgVibrate");
}

}  // namespace

// ---------------------------------------------------------------------------------------------

engine::Tween DOAnchorPosX(RectTransform* rect, float x, float duration) {
  return engine::DOTween::To<float>(
      rect, [rect] { return rect->anchoredPosition().x; },
      [rect](float v) {
        Vector2 p = rect->anchoredPosition();
        p.x = v;
        rect->SetAnchoredPosition(p);
      },
      x, duration);
}

engine::Tween DOAnchorPosY(RectTransform* rect, float y, float duration) {
  return engine::DOTween::To<float>(
      rect, [rect] { return rect->anchoredPosition().y; },
      [rect](float v) {
        Vector2 p = rect->anchoredPosition();
        p.y = v;
        rect->SetAnchoredPosition(p);
      },
      y, duration);
}

engine::Vector4 HudLayout::ParseColor(std::string_view hex, const engine::Vector4& fallback) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#') {
    engine::LogWarning("layout: colour '{}' is not #RRGGBB or #RRGGBBAA", hex);
    return fallback;
  }
  int channels[4] = {0, 0, 0, 255};
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = digit(hex[i + 1]), lo = digit(hex[i + 2]);
    if (hi < 0 || lo < 0) {
      engine::LogWarning("layout: colour '{}' is not #RRGGBB or #RRGGBBAA", hex);
      return fallback;
    }
    channels[i / 2] = hi * 16 + lo;
  }
  return engine::Color::Rgba255(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<json> HudLayout::Load(std::string_view file) {
  std::string error;
  std::optional<json> layout = engine::LoadJson(engine::AssetPath(file), &error);
  if (!layout || !layout->is_object()) {
    engine::LogError("HUD layout '{}' cannot be used: {}", file,
                     error.empty() ? std::string("not an object") : error);
    return std::nullopt;
  }
  return layout;
}

void HudLayout::Fill(GameObject& object, const json& node, const Actions& actions) {
  FillNode(object, node, actions, nullptr);
}

GameObject* HudLayout::Build(const json& node, engine::Transform* parent, const Actions& actions) {
  GameObject* object =
      GameObject::Create<RectTransform>(ReadString(node, "name", "Element"), parent);
  FillNode(*object, node, actions, nullptr);
  return object;
}

engine::Prefab HudLayout::MakePrefab(const json& node, Actions actions) {
  return engine::UiPrefab::Make(ReadString(node, "name", "Element"),
                                [node, actions = std::move(actions)](GameObject& root) {
                                  FillNode(root, node, actions, nullptr);
                                });
}

// ---------------------------------------------------------------------------------------------
// Panels

namespace {

// The row template of a panel: the layout's row, its controller `T` on the element bound as
// "item", and the buy button wired to `onBuy`.
template <typename T>
engine::Prefab RowPrefab(const json& row, std::function<void(T&)> setup,
                         std::function<void(T&)> onBuy) {
  return engine::UiPrefab::Make(
      ReadString(row, "name", "Row"), [row, setup, onBuy](GameObject& root) {
        Binds binds;
        FillNode(root, row, {}, &binds);
        GameObject* item = binds.count("item") ? binds["item"].front() : &root;
        T* ctrl = item->AddComponent<T>();
        if (setup) setup(*ctrl);
        engine::Transform* buy = item->transform()->Find("BtnBuy");
        auto* button = buy ? buy->gameObject()->GetComponent<engine::Button>() : nullptr;
        if (!button) {
          engine::LogWarning("layout: row '{}' has no BtnBuy button", root.name());
          return;
        }
        button->onClick.AddListener([self = engine::Ref<T>(ctrl), onBuy] {
          if (T* c = self) onBuy(*c);
        });
      });
}

// Builds a panel node whose controller (added after the build) answers its buttons.
template <typename T>
T* BuildPanel(json node, const std::string& name, engine::Transform* parent,
              HudLayout::Actions actions, Binds& binds) {
  node["name"] = name;
  node["active"] = false;
  auto slot = std::make_shared<engine::Ref<T>>();
  HudLayout::Actions wired;
  for (auto& [key, fn] : actions) {
    wired[key] = [slot, fn](int arg) {
      if (*slot) fn(arg);
    };
  }
  GameObject* panel = GameObject::Create<RectTransform>(name, parent);
  // Inactive before its controller comes: the panel opens only when the HUD opens it.
  panel->SetActive(false);
  // The controller first: the panel's buttons find it in the slot.
  T* ctrl = panel->AddComponent<T>();
  *slot = ctrl;
  FillNode(*panel, node, wired, &binds);
  return ctrl;
}

}  // namespace

GameObject* HudLayout::BuildUpgradePanel(const json& layout, ItemType kind,
                                         engine::Transform* parent) {
  const char* kindName = kind == ItemType::Profit ? "Profit"
                         : kind == ItemType::Oil  ? "Oil"
                                                  : "Speed";
  const json info = ReadObject(ReadObject(layout, "kinds"), kindName);
  const std::string name = ReadString(info, "name", std::string("Pan") + kindName);

  auto slot = std::make_shared<engine::Ref<UIItemCtrl>>();
  Actions actions{
      {"OnBtnCloseClick",
       [slot](int) {
         if (*slot) (*slot)->OnBtnCloseClick();
       }},
      {"OnBtnUpgradeAllClick",
       [slot](int) {
         if (*slot) (*slot)->OnBtnUpgradeAllClick();
       }},
  };
  Binds binds;
  UIItemCtrl* panel =
      BuildPanel<UIItemCtrl>(ReadObject(layout, "panel"), name, parent, actions, binds);
  *slot = panel;
  if (engine::Text* title = FirstPart<engine::Text>(binds, "title")) {
    title->SetText(ReadString(info, "title", kindName));
  }
  if (engine::Image* icon = FirstPart<engine::Image>(binds, "titleIcon")) {
    icon->SetSprite(ReadString(info, "icon"));
  }
  panel->itemParentTrm = FirstPart<RectTransform>(binds, "content");
  panel->rowSpacing = ReadFloat(layout, "rowSpacing", panel->rowSpacing);
  panel->itemPerefab = RowPrefab<ItemCtrl>(
      ReadObject(layout, "row"), [kind](ItemCtrl& row) { row.itemType = kind; },
      [](ItemCtrl& row) { row.OnBtnUpgradeClick(true); });
  return panel->gameObject();
}

GameObject* HudLayout::BuildCarShop(const json& layout, engine::Transform* parent) {
  auto slot = std::make_shared<engine::Ref<UICarShopCtrl>>();
  Actions actions{
      {"OnBtnCloseClick",
       [slot](int) {
         if (*slot) (*slot)->OnBtnCloseClick();
       }},
  };
  Binds binds;
  UICarShopCtrl* panel = BuildPanel<UICarShopCtrl>(
      ReadObject(layout, "panel"), ReadString(layout, "name", "PanShop"), parent, actions, binds);
  *slot = panel;
  panel->itemParentTrm = FirstPart<RectTransform>(binds, "content");
  panel->rowSpacing = ReadFloat(layout, "rowSpacing", panel->rowSpacing);
  panel->itemPerefab = RowPrefab<CarItem>(ReadObject(layout, "row"), nullptr,
                                          [](CarItem& row) { row.OnBtnBuyClick(); });
  return panel->gameObject();
}

// ---------------------------------------------------------------------------------------------
// The HUD

UIMgr* BuildHud(engine::Transform* canvasParent) {
  if (!canvasParent) canvasParent = engine::Canvas::CreateRoot("UICanvas")->transform();
  GameObject* root = GameObject::Create<RectTransform>("HUD", canvasParent);
  root->SetLayer(engine::LayerMask::kUI);
  auto* rootRect = static_cast<RectTransform*>(root->transform());
  Stretch(rootRect);
  UIMgr* hud = root->AddComponent<UIMgr>();
  hud->oilCanvasTrm = rootRect;

  if (std::optional<json> layout = HudLayout::Load(HudLayout::kHudFile)) {
    Binds binds;
    const HudLayout::Actions actions = HudActions(hud);
    if (auto children = layout->find("children");
        children != layout->end() && children->is_array()) {
      for (const json& child : *children) {
        GameObject* made = GameObject::Create<RectTransform>(ReadString(child, "name", "Element"),
                                                             root->transform());
        FillNode(*made, child, actions, &binds);
      }
    }
    WireHud(*hud, binds, *layout);
  }
  if (std::optional<json> upgrade = HudLayout::Load(HudLayout::kUpgradePanelFile)) {
    hud->panProfitUIObj =
        HudLayout::BuildUpgradePanel(*upgrade, ItemType::Profit, root->transform());
    hud->panOilUIObj = HudLayout::BuildUpgradePanel(*upgrade, ItemType::Oil, root->transform());
    hud->panSpeedUIObj = HudLayout::BuildUpgradePanel(*upgrade, ItemType::Speed, root->transform());
  }
  if (std::optional<json> shop = HudLayout::Load(HudLayout::kShopPanelFile)) {
    hud->panShopUIObj = HudLayout::BuildCarShop(*shop, root->transform());
  }
  // Built last, so the offline income shows over any panel the player left open.
  if (RouletteCtrl* roulette = PopupLayout::BuildRoulettePanel(root->transform())) {
    hud->panRouletteUIObj = roulette->gameObject();
  }
  if (UIOfflineCtrl* offline = PopupLayout::BuildOfflinePanel(root->transform())) {
    hud->panOfflineUIObj = offline->gameObject();
  }
  // The tutorial's mask, on its own canvas over the HUD.
  if (!GuideManagers::m_Instance) GuideManagers::Create();

  // The boost buttons ask the ads bridge for their videos; it lives across scenes once made.
  if (!SdkMgr::instance) GameObject::Create("SdkMgr")->AddComponent<SdkMgr>();
  return hud;
}

}  // namespace Rovanta
