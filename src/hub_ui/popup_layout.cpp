#include "hub_ui/popup_layout.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_prefab.h"
#include "hub_ui/hud_layout.h"
#include "hub_ui/reward_countdown.h"
#include "hub_ui/roulette_ctrl.h"
#include "hub_ui/ui_offline_ctrl.h"
#include "hub_ui/ui_result_ctrl.h"

namespace Rovanta {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using nlohmann::json;

// The layouts are written in the layout format of engine::UiLayout; each button names the handler
// of its panel's controller ("button": "OnBtnYesClick").

// The element at `path` under root; nullptr (and a log line naming the layout) when the layout
// lacks it, so the controller's field stays empty and its use is skipped.
GameObject* Need(engine::Transform* root, const char* path, std::string_view layoutFile) {
  if (engine::Transform* t = root->Find(path)) return t->gameObject();
  engine::LogError("{}: no element '{}'", layoutFile, path);
  return nullptr;
}

template <typename T>
T* Need(engine::Transform* root, const char* path, std::string_view layoutFile) {
  GameObject* object = Need(root, path, layoutFile);
  if (!object) return nullptr;
  T* part = object->GetComponent<T>();
  if (!part) engine::LogError("{}: element '{}' lacks the part its panel needs", layoutFile, path);
  return part;
}

// The actions a layout's buttons may name: the controller's handlers, reached through a Ref so
// a button outliving its panel calls nothing.
template <typename Ctrl>
engine::UiLayout::Actions Handlers(Ctrl* ctrl,
                            std::initializer_list<std::pair<const char*, void (Ctrl::*)()>> list) {
  engine::UiLayout::Actions actions;
  for (const auto& [name, method] : list) {
    actions[name] = [self = engine::Ref<Ctrl>(ctrl), method = method](int) {
      if (Ctrl* c = self) (c->*method)();
    };
  }
  return actions;
}

engine::UiLayout::Actions ResultActions(UIResultCtrl* ctrl) {
  return Handlers<UIResultCtrl>(ctrl, {
                                          {"OnBtnContinueClick", &UIResultCtrl::OnBtnContinueClick},
                                          {"OnBtnReceiveClick", &UIResultCtrl::OnBtnReceiveClick},
                                          {"OnBtnAdDoubleClick", &UIResultCtrl::OnBtnAdDoubleClick},
                                          {"OnBtnReviveClick", &UIResultCtrl::OnBtnReviveClick},
                                          {"OnBtnNoThanksClick", &UIResultCtrl::OnBtnNoThanksClick},
                                          {"OnBtnYesClick", &UIResultCtrl::OnBtnYesClick},
                                          {"OnBtnNoClick", &UIResultCtrl::OnBtnNoClick},
                                          {"OnBtnCloseClick", &UIResultCtrl::OnBtnCloseClick},
                                      });
}

void BuildResultPopup(GameObject& root, const json* layout, std::string_view layoutFile) {
  // A canvas of its own: the popup is made at the root of whichever mini-game scene asks.
  auto* canvas = root.AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(PopupLayout::kResultSortingOrder);
  auto* ctrl = root.AddComponent<UIResultCtrl>();
  if (layout) engine::UiLayout::Fill(root, *layout, ResultActions(ctrl));
  // The popup shows as soon as it is made, whatever the layout says of its root.
  root.SetActive(true);
  canvas->FitToScreen();

  engine::Transform* t = root.transform();
  ctrl->returnUIObj = Need(t, "ReturnPage", layoutFile);
  ctrl->settlementUIObj = Need(t, "SettlementPage", layoutFile);
  ctrl->winUIObj = Need(t, "WinPage", layoutFile);
  ctrl->reviveUIObj = Need(t, "RevivePage", layoutFile);
  ctrl->txtLevel = Need<engine::Text>(t, "LevelBadge/TxtLevel", layoutFile);
  ctrl->txtTimer = Need<engine::Text>(t, "RevivePage/TxtTimer", layoutFile);
  ctrl->txtFailTitle = Need<engine::Text>(t, "SettlementPage/TxtTitle", layoutFile);
  ctrl->txtFailTips = Need<engine::Text>(t, "SettlementPage/TxtTips", layoutFile);
  // Every label named TxtGold, on whichever page, shows the run's income.
  for (engine::Text* text : root.GetComponentsInChildren<engine::Text>(true)) {
    if (text->gameObject()->name() == "TxtGold") ctrl->txtGolds.push_back(text);
  }
  if (ctrl->txtGolds.empty()) engine::LogError("{}: no TxtGold shows the run's income", layoutFile);
}

// A hub panel: its controller on a root covering `parent`, filled from the layout (whose
// buttons call the controller), hidden until shown. A layout that cannot be read gives a bare
// panel of that name.
template <typename Ctrl>
Ctrl* BuildPanel(engine::Transform* parent, std::string_view layoutFile, const char* name,
                 engine::UiLayout::Actions (*actions)(Ctrl*)) {
  GameObject* root = GameObject::Create<RectTransform>(name, parent);
  root->SetLayer(engine::LayerMask::kUI);
  auto* ctrl = root->AddComponent<Ctrl>();
  if (std::optional<json> layout = engine::UiLayout::Load(layoutFile)) {
    engine::UiLayout::Fill(*root, *layout, actions(ctrl));
  }
  auto* rect = static_cast<RectTransform*>(root->transform());
  rect->SetAnchors(Vector2(0.f), Vector2(1.f));
  rect->SetSizeDelta(Vector2(0.f));
  rect->SetAnchoredPosition(Vector2(0.f));
  root->SetActive(false);
  return ctrl;
}

engine::UiLayout::Actions OfflineActions(UIOfflineCtrl* ctrl) {
  return Handlers<UIOfflineCtrl>(ctrl,
                                 {{"OnBtnReceiveClick", &UIOfflineCtrl::OnBtnReceiveClick},
                                  {"OnBtnAdDoubleClick", &UIOfflineCtrl::OnBtnAdDoubleClick}});
}

engine::UiLayout::Actions RouletteActions(RouletteCtrl* ctrl) {
  return Handlers<RouletteCtrl>(
      ctrl, {{"ButtonAds", &RouletteCtrl::ButtonAds}, {"Close", &RouletteCtrl::Close}});
}

// Places the wheel's sectors: sector k is turned back by k sector angles, so a wheel at rest on
// k sector angles shows it upright under the pointer; its slice is a pie of one sector angle
// centred on its own up direction.
void PlaceSectors(engine::Transform* dial, std::string_view layoutFile) {
  constexpr float kSlice = 1.f / RouletteCtrl::kSectorCount;
  constexpr int kFillFromTop = 2;
  for (int k = 0; k < RouletteCtrl::kSectorCount; ++k) {
    const std::string path = "Sector" + std::to_string(k);
    GameObject* sector = Need(dial, path.c_str(), layoutFile);
    if (!sector) continue;
    sector->transform()->SetLocalEulerAngles(
        engine::Vector3(0.f, 0.f, -static_cast<float>(RouletteCtrl::kSectorDegrees * k)));
    engine::Transform* slice = sector->transform()->Find("Slice");
    auto* image = slice ? slice->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!image) continue;
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Radial360);
    image->SetFillOrigin(kFillFromTop);
    image->SetFillClockwise(true);
    image->SetFillAmount(kSlice);
    // Filled clockwise from the top, the pie would end one sector angle right of up.
    slice->SetLocalEulerAngles(engine::Vector3(0.f, 0.f, RouletteCtrl::kSectorDegrees * 0.5f));
  }
}

}  // namespace

engine::Prefab PopupLayout::ResultPrefab(std::string_view layoutFile) {
  std::optional<json> read = engine::UiLayout::Load(layoutFile);
  std::shared_ptr<const json> layout =
      read ? std::make_shared<const json>(std::move(*read)) : nullptr;
  return engine::UiPrefab::Make("PanResult",
                                [layout, file = std::string(layoutFile)](GameObject& root) {
                                  BuildResultPopup(root, layout.get(), file);
                                });
}

void PopupLayout::RegisterPrefabs() {
  engine::PrefabRegistry::Register(kResultPrefab, ResultPrefab());
}

UIOfflineCtrl* PopupLayout::BuildOfflinePanel(engine::Transform* parent,
                                              std::string_view layoutFile) {
  auto* ctrl = BuildPanel<UIOfflineCtrl>(parent, layoutFile, "PanOffline", OfflineActions);
  ctrl->txtGold = Need<engine::Text>(ctrl->transform(), "TxtGold", layoutFile);
  return ctrl;
}

RouletteCtrl* PopupLayout::BuildRoulettePanel(engine::Transform* parent,
                                              std::string_view layoutFile) {
  auto* ctrl = BuildPanel<RouletteCtrl>(parent, layoutFile, "PanRoulette", RouletteActions);
  if (GameObject* dial = Need(ctrl->transform(), "Dial", layoutFile)) {
    ctrl->_dial = dial->transform();
    PlaceSectors(dial->transform(), layoutFile);
  }
  ctrl->m_EndEffect = Need(ctrl->transform(), "EndEffect", layoutFile);
  // The free spin rests between spins; its button counts the rest down.
  if (engine::Transform* spin = ctrl->transform()->Find("BtnSpin")) {
    engine::Transform* video = spin->Find("IconVideo");
    RewardCountdown::Add(spin->gameObject(), spin->gameObject(), RewardOffer::Spin,
                         video ? video->gameObject() : nullptr);
  }
  return ctrl;
}

}  // namespace Rovanta
