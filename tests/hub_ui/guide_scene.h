#pragma once
// A small hub screen for the tutorial guide's tests: the HUD canvas "UICanvas" with the car-shop
// button (half the canvas wide, along the bottom) and a second button higher up, both counting
// their clicks, and the guide on its own canvas over them. Taps go through the real input and
// event systems, at canvas positions converted to the screen's pixels.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/store/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hub_ui/guide_managers.h"
#include "hub_ui/guide_ui_list.h"
#include "hub_ui/rect_guidance.h"

namespace Rovanta::testing {

class GuideScene {
 public:
  // Canvas units, origin bottom-left.
  static constexpr engine::Vector2 kShopCenter{540, 150};
  static constexpr engine::Vector2 kShopSize{540, 200};
  static constexpr engine::Vector2 kOtherCenter{540, 1000};
  static constexpr engine::Vector2 kOtherSize{300, 150};
  static constexpr engine::Vector2 kEmptyField{200, 1600};

  struct CountedButton {
    engine::GameObject* object = nullptr;
    int clicks = 0;
  };

  explicit GuideScene(int screenWidth = 1080, int screenHeight = 1920) {
    engine::InputSystem::Get().SetScreenSize(screenWidth, screenHeight);
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) problems.emplace_back(line);
    });
    canvas = engine::Canvas::CreateRoot("UICanvas");
    AddButton(shop, "BtnCarShop", kShopCenter, kShopSize);
    AddButton(other, "BtnOther", kOtherCenter, kOtherSize);
    guide = GuideManagers::Create();
  }
  ~GuideScene() { engine::SetLogSink(nullptr); }

  static void SetStage(int stage) { engine::PlayerPrefs::SetInt(GuideManagers::kStageKey, stage); }

  // As the HUD points the guide: the target carries its GuideUIList.
  void Point(engine::GameObject* target, bool isHide) {
    auto* list = target->GetComponent<GuideUIList>();
    if (!list) list = target->AddComponent<GuideUIList>();
    list->go = target;
    guide->Next(list, isHide);
  }
  void PointNowhere(bool isHide) { guide->Next(nullptr, isHide); }

  engine::Vector2 ToScreen(engine::Vector2 canvasPoint) const {
    return canvas->CanvasToScreen(canvasPoint);
  }
  void Tap(engine::Vector2 canvasPoint) { PressAndRelease(canvasPoint, canvasPoint); }
  void PressAndRelease(engine::Vector2 pressAt, engine::Vector2 releaseAt) {
    engine::InputSystem::Get().PushPointerDown(0, ToScreen(pressAt));
    world.Frame();
    engine::InputSystem::Get().PushPointerUp(0, ToScreen(releaseAt));
    world.Frame();
  }

  engine::GameObject* mask() const { return guide->maskPrefabs; }
  RectGuidance* hole() const { return mask() ? mask()->GetComponent<RectGuidance>() : nullptr; }
  const engine::UiMaterial* material() const { return hole() ? hole()->material() : nullptr; }
  float sliderX() const { return material()->GetFloat(RectGuidance::kSliderX); }
  float sliderY() const { return material()->GetFloat(RectGuidance::kSliderY); }
  engine::Vector2 center() const {
    const engine::Vector4 c = material()->GetVector(RectGuidance::kCenter);
    return {c.x, c.y};
  }
  // The guide's children that are mask panels: there must never be more than one.
  int maskCount() const {
    return static_cast<int>(guide->GetComponentsInChildren<RectGuidance>(true).size());
  }

  engine::TestWorld world;
  engine::Canvas* canvas = nullptr;
  GuideManagers* guide = nullptr;
  CountedButton shop;
  CountedButton other;
  std::vector<std::string> problems;  // warnings and errors logged

 private:
  void AddButton(CountedButton& slot, const std::string& name, engine::Vector2 center,
                 engine::Vector2 size) {
    slot.object = engine::GameObject::Create<engine::RectTransform>(name, canvas->transform());
    auto* rt = static_cast<engine::RectTransform*>(slot.object->transform());
    rt->SetAnchors(engine::Vector2(0.f), engine::Vector2(0.f));
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(center);
    slot.object->AddComponent<engine::Image>();
    slot.object->AddComponent<engine::Button>()->onClick.AddListener([&slot] { ++slot.clicks; });
  }
};

}  // namespace Rovanta::testing
