/*
 * Turns layout JSON into live UI objects and joins them to their controllers. BuildHud creates the
 * UIMgr first, fills the HUD's children while collecting elements by bind name, and then WireHud
 * copies those elements into UIMgr's fields. Buttons reach code through a table from action name
 * to function. Those functions look up their controller when pressed, so they can be made before
 * the controller exists and do nothing once it is gone. Panels and their rows follow the same
 * pattern, each row being a prefab that the panel's controller receives.
 */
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
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_prefab.h"
#include "hub/project_mgr.h"
#include "hub_ui/car_item.h"
#include "hub_ui/guide_managers.h"
#include "hub_ui/item_ctrl.h"
#include "hub_ui/popup_layout.h"
#include "hub_ui/reward_countdown.h"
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
using Binds = engine::UiLayout::Binds;

std::string ReadString(const json& node, const char* key, const std::string& fallback = "") {
  return engine::UiLayout::ReadString(node, key, fallback);
}
json ReadObject(const json& node, const char* key) { return engine::UiLayout::ReadObject(node, key); }
float ReadFloat(const json& node, const char* key, float fallback) {
  return engine::UiLayout::ReadFloat(node, key, fallback);
}
void FillNode(GameObject& object, const json& node, const engine::UiLayout::Actions& actions,
              Binds* binds) {
  engine::UiLayout::Fill(object, node, actions, binds);
}
// Callers treat nullptr as "the layout has no such element" and carry on, so a bind name may be
// left out of the JSON without stopping the build.
GameObject* First(const Binds& binds, std::string_view name) {
  return engine::UiLayout::Bound(binds, name);
}
template <typename T>
T* FirstPart(const Binds& binds, std::string_view name) {
  return engine::UiLayout::BoundPart<T>(binds, name);
}

// With the anchors on the parent's opposite corners and a size delta of zero, the rectangle equals
// its parent's and follows it: under a 1080 by 1920 parent it is 1080 by 1920, and a resize needs
// no further call.
void Stretch(RectTransform* rect) {
  rect->SetAnchors(Vector2(0.f), Vector2(1.f));
  rect->SetPivot(Vector2(0.5f));
  rect->SetSizeDelta(Vector2(0.f));
  rect->SetAnchoredPosition(Vector2(0.f));
}

// Wraps a UIMgr method without parameters as a layout action and drops the action's integer. It
// captures a Ref, not a plain pointer, so a press that arrives after the HUD is destroyed does
// nothing.
template <typename Method>
HudLayout::Action Call(engine::Ref<UIMgr> hud, Method method) {
  return [hud, method](int) {
    if (UIMgr* h = hud) (h->*method)();
  };
}

// The keys are the names by which the layout's buttons ask for a handler, so a key renamed here
// must be renamed in the JSON as well. The table is built before the HUD's elements, which is why
// its functions may use UIMgr's fields only when they are called.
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
  // The layout's integer acts as a flag here: 0 passes false, and another value such as 1 passes
  // true.
  actions["OnBtnRouletteClick"] = [hud](int open) {
    if (UIMgr* h = hud) h->OnBtnRouletteClick(open != 0);
  };
  // Here the integer goes through unchanged, so one action serves several mini-game buttons, told
  // apart by the number in the layout.
  actions["OnBtnMiniGameClick"] = [hud](int gameID) {
    if (UIMgr* h = hud) h->OnBtnMiniGameClick(gameID);
  };
  // The coin shop's pack and close buttons.
  actions["ButtonBuy"] = [hud](int id) {
    // The shop is looked up at each press because WireHud adds ShopCtrl only after this table has
    // been made and handed to the buttons.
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

// Runs once, after the HUD's children have all been filled, because an element may be bound
// anywhere in the tree. A name without an element leaves its field empty, and the steps below that
// need such a field test it first.
void WireHud(UIMgr& hud, const Binds& binds, const json& layout) {
  hud.panCoinShopUIObj = First(binds, "panCoinShopUIObj");
  // The layout describes only elements, so the controller is added in code. The "ButtonBuy" action
  // finds it on this same object.
  if (hud.panCoinShopUIObj) hud.panCoinShopUIObj->AddComponent<ShopCtrl>();
  hud.panTopTrm = FirstPart<RectTransform>(binds, "panTopTrm");
  hud.panLeftTrm = FirstPart<RectTransform>(binds, "panLeftTrm");
  hud.panRightTrm = FirstPart<RectTransform>(binds, "panRightTrm");
  hud.panBottomTrm = FirstPart<RectTransform>(binds, "panBottomTrm");
  hud.btnBgRtm = FirstPart<RectTransform>(binds, "btnBgRtm");
  hud.unfoldImgRtm = FirstPart<RectTransform>(binds, "unfoldImgRtm");
  if (auto it = binds.find("btnMiniGames"); it != binds.end()) {
    // This name may be bound to several elements. Binds keep build order, so a button's index in
    // the list follows its place in the layout. An element without a RectTransform still takes an
    // entry, an empty one, which keeps the later indexes in step.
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
  // Sprite names are plain strings and not elements, so they come from the layout's own "sprites"
  // object, each with a default when its key is absent.
  const json sprites = ReadObject(layout, "sprites");
  hud.cBuffBgSprite = ReadString(sprites, "cBuffBgSprite", "UI/Button");
  hud.sBuffBgSprite = ReadString(sprites, "sBuffBgSprite", "UI/RoundRect");
  hud.txtOilNum = FirstPart<engine::Text>(binds, "txtOilNum");
  hud.imgOilRate = FirstPart<engine::Image>(binds, "imgOilRate");
  hud.txtRoundProfit = FirstPart<engine::Text>(binds, "txtRoundProfit");
  if (hud.txtRoundProfit) {
    // The text on the HUD doubles as the template for its copies. Its layout node is found again
    // by the object's name, so that name should belong to one node only.
    if (const json* node = engine::UiLayout::FindNode(layout, hud.txtRoundProfit->gameObject()->name())) {
      json copy = *node;
      // Copies must be visible even when the element in the layout starts hidden, so "active" is
      // forced on. The bind name is dropped because a copy is not the HUD's own field. The changes
      // touch this local copy and leave the layout as loaded.
      copy["active"] = true;
      copy.erase("bind");
      hud.roundProfitPrefab = engine::UiLayout::MakePrefab(copy, {});
    }
  }
  hud.superRoadsterBtnObj = First(binds, "superRoadsterBtnObj");
  hud.txtOilFullTime = FirstPart<engine::Text>(binds, "txtOilFullTime");
  hud.m_goOil = First(binds, "m_goOil");
  hud.m_goDoubleSpeed = First(binds, "m_goDoubleSpeed");
  hud.btnAddGoldObj = First(binds, "btnAddGoldObj");

  // The paced free offers: the gold packs, and the two boosts in the left column, which stay in
  // their places while they rest.
  if (hud.panCoinShopUIObj) {
    for (int id = 1; id <= 3; ++id) {
      // The path repeats object names from the layout: id 2 looks for "ImageBg/BtnPack2" below the
      // coin shop. A pack that is not found gets no countdown, and the loop goes on with the next
      // one.
      const std::string path = "ImageBg/BtnPack" + std::to_string(id);
      if (engine::Transform* pack = hud.panCoinShopUIObj->transform()->Find(path)) {
        RewardCountdown::Add(pack->gameObject(), pack->gameObject(), ShopCtrl::PackOffer(id));
      }
    }
  }
  if (hud.coinBuffBtnObj && hud.imgBuffBg) {
    GameObject* button = hud.imgBuffBg->gameObject();
    // The countdown sits on the bound coin buff element, while its button is the object carrying
    // the background image. For the gold packs above, one object is both.
    if (RewardCountdown* look = RewardCountdown::Add(hud.coinBuffBtnObj.get(), button,
                                             RewardOffer::CoinBuff, hud.buffVideoImg.get())) {
      // While the boost runs the HUD shows its own countdown.
      look->busy = [] {
        // The driver is fetched on each call and not captured, so the answer stays right when it
        // is created or replaced later; without one the boost counts as not running.
        ProjectMgr* driver = ProjectMgr::instance.get();
        return driver && driver->IsOpenCoinBuff;
      };
    }
  }
  if (GameObject* turbo = hud.superRoadsterBtnObj.get()) {
    // The video mark is not a bound field but a child found by name, and the button works without
    // it: nullptr is passed when the layout has none.
    engine::Transform* video = turbo->transform()->Find("ImgVideo");
    if (RewardCountdown* look = RewardCountdown::Add(turbo, turbo, RewardOffer::SuperRoadster,
                                             video ? video->gameObject() : nullptr)) {
      // The callback is stored in the very component it calls, so it holds a Ref to it and tests
      // that before use.
      engine::Ref<RewardCountdown> self(look);
      // While the super roadster runs the button shows the laps it has left.
      look->busy = [self] {
        // This check also has an effect: while the roadster runs, each call rewrites the button's
        // text, which is how the laps shown keep up with the laps left. When it does not run, the
        // text is left alone.
        if (!UIMgr::SuperRoadsterRuns()) return false;
        if (self) self->ShowBusy(UIMgr::SuperRoadsterLapsText());
        return true;
      };
    }
  }
  hud.imgSound = FirstPart<engine::Image>(binds, "imgSound");
  hud.imgVibrate = FirstPart<engine::Image>(binds, "imgVibrate");
}

}  // namespace

// ---------------------------------------------------------------------------------------------

engine::Tween DOAnchorPosX(RectTransform* rect, float x, float duration) {
  // The setter reads the position afresh and replaces x only, so this tween can run beside one on
  // y. A rectangle at (100, 40) moving to x 0 keeps whatever y the other tween has just written; a
  // stored start position would pull it back to 40.
  return engine::DOTween::To<float>(
      rect, [rect] { return rect->anchoredPosition().x; },
      [rect](float v) {
        Vector2 p = rect->anchoredPosition();
        p.x = v;
        rect->SetAnchoredPosition(p);
      },
      x, duration);
}

// The same for y: x is read again at each step, so a running DOAnchorPosX on the same rectangle is
// not undone.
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

// ---------------------------------------------------------------------------------------------
// Panels

namespace {

// The row template of a panel: the layout's row, its controller `T` on the element bound as
// "item", and the buy button wired to `onBuy`.
template <typename T>
engine::Prefab RowPrefab(const json& row, std::function<void(T&)> setup,
                         std::function<void(T&)> onBuy) {
  // The row's JSON and both callbacks are captured by value, so the prefab does not depend on the
  // layout that its builder loaded and then let go.
  return engine::UiPrefab::Make(
      ReadString(row, "name", "Row"), [row, setup, onBuy](GameObject& root) {
        Binds binds;
        FillNode(root, row, {}, &binds);
        // The controller goes on the element bound as "item", or on the row's root when nothing is
        // bound. The choice matters to ItemCtrl, which finds the row, the content and the scroll
        // view by counting levels up from its own object.
        GameObject* item = binds.count("item") ? binds["item"].front() : &root;
        T* ctrl = item->AddComponent<T>();
        // Setup runs as soon as the controller exists, before the panel gives the row a car, so
        // settings such as itemType are ready when the row is first filled.
        if (setup) setup(*ctrl);
        engine::Transform* buy = item->transform()->Find("BtnBuy");
        auto* button = buy ? buy->gameObject()->GetComponent<engine::Button>() : nullptr;
        // A row without this button is kept: it still shows its data and only cannot be bought
        // from.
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
  // The node came by value, so these changes stay in this copy. "active" is set to false to agree
  // with the hidden panel created below, whatever the layout says.
  node["name"] = name;
  node["active"] = false;
  // The buttons need their actions while the tree is being filled, and the actions need the
  // controller. The shared slot joins the two: each wrapped action reads it when pressed and runs
  // only while the controller is alive.
  auto slot = std::make_shared<engine::Ref<T>>();
  HudLayout::Actions wired;
  for (auto& [key, fn] : actions) {
    // An init-capture: clang 14 (the fuzz build) captures no structured binding by name.
    wired[key] = [slot, fn = fn](int arg) {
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

// One layout serves three panels: "panel" and "row" are common, and the entry under "kinds"
// supplies the name, title and icon. Defaults come from the kind, so Oil without a "name" becomes
// "PanOil".
GameObject* HudLayout::BuildUpgradePanel(const json& layout, ItemType kind,
                                         engine::Transform* parent) {
  const char* kindName = kind == ItemType::Profit ? "Profit"
                         : kind == ItemType::Oil  ? "Oil"
                                                  : "Speed";
  const json info = ReadObject(ReadObject(layout, "kinds"), kindName);
  const std::string name = ReadString(info, "name", std::string("Pan") + kindName);

  // The lambdas hold copies of the shared pointer, so filling the slot after BuildPanel returns
  // reaches the buttons already wired. A Ref captured by value here would stay empty for good.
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
  // The controller's own default is the fallback, so a layout without "rowSpacing" changes
  // nothing.
  panel->rowSpacing = ReadFloat(layout, "rowSpacing", panel->rowSpacing);
  // Each row is told its kind here, since the row's JSON is the same for all three panels.
  // ItemCtrl picks the price column, the stored level and the level to raise by it.
  panel->itemPerefab = RowPrefab<ItemCtrl>(
      ReadObject(layout, "row"), [kind](ItemCtrl& row) { row.itemType = kind; },
      [](ItemCtrl& row) { row.OnBtnUpgradeClick(true); });
  return panel->gameObject();
}

// Follows BuildUpgradePanel, with a single close action and no setup callback, as these rows have
// no kind to be told.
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
  // A canvas is made only when the caller passes none, so a caller that has its own gets the HUD
  // under it.
  if (!canvasParent) canvasParent = engine::Canvas::CreateRoot("UICanvas")->transform();
  GameObject* root = GameObject::Create<RectTransform>("HUD", canvasParent);
  root->SetLayer(engine::LayerMask::kUI);
  auto* rootRect = static_cast<RectTransform*>(root->transform());
  Stretch(rootRect);
  // Added before any layout is read, because the actions capture it and each later step stores its
  // result in its fields. That is also why there is a HUD to return when no layout loads.
  UIMgr* hud = root->AddComponent<UIMgr>();
  hud->oilCanvasTrm = rootRect;

  if (std::optional<json> layout = engine::UiLayout::Load(HudLayout::kHudFile)) {
    // One set of binds is shared by all top-level children, so WireHud sees the whole HUD and not
    // only the last child.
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
    // Called even when "children" is missing or no array: the binds are then empty, but the sprite
    // names still get their values.
    WireHud(*hud, binds, *layout);
  }
  // The file is read once for three panels; if it cannot be loaded, their three fields stay empty
  // and the rest of the HUD is still built.
  if (std::optional<json> upgrade = engine::UiLayout::Load(HudLayout::kUpgradePanelFile)) {
    hud->panProfitUIObj =
        HudLayout::BuildUpgradePanel(*upgrade, ItemType::Profit, root->transform());
    hud->panOilUIObj = HudLayout::BuildUpgradePanel(*upgrade, ItemType::Oil, root->transform());
    hud->panSpeedUIObj = HudLayout::BuildUpgradePanel(*upgrade, ItemType::Speed, root->transform());
  }
  if (std::optional<json> shop = engine::UiLayout::Load(HudLayout::kShopPanelFile)) {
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
