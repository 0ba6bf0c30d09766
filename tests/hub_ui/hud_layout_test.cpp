// The HUD's layout: every element the tutorial and the popups name sits at its child path, the
// badges follow the track through the camera, and broken layout data or a HUD without any
// elements never stops the hub.

#include "hub_ui/hud_layout.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"

#include "economy/event_mgr.h"
#include "engine/core/log.h"
#include "engine/resources/json_file.h"
#include "engine/ui/button.h"
#include "hub_ui/hud_world.h"

using hudtest::HudWorld;

namespace {

// Collects the warnings and errors logged while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  LogCapture() {
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) lines.emplace_back(line);
    });
  }
  ~LogCapture() { engine::SetLogSink(nullptr); }
};

nlohmann::json Parse(std::string_view text) {
  std::string error;
  auto json = engine::ParseJson(text, "test", &error);
  EXPECT_TRUE(json) << error;
  return json ? *json : nlohmann::json();
}

}  // namespace

TEST(HudLayout, TheNamedElementsAreWhereTheOtherPartsLookForThem) {
  HudWorld hub;
  hub.Start();
  for (const char* path :
       {"PanShow/PanTop", "PanShow/PanBottom", "PanShow/PanLeft", "PanShow/PanRight",
        "PanShow/PanBottom/BtnCarShop", "PanShow/PanBottom/BtnTips", "PanShow/PanTop/ImageTips",
        "PanShow/PanRight/BtnChallengeTips", "PanShop/ImageBg/BtnClose",
        "PanProfit/ImageBg/BtnClose", "PanOil/ImageBg/BtnClose", "PanSpeed/ImageBg/BtnClose"}) {
    SCOPED_TRACE(path);
    engine::GameObject* element = hub.At(path);
    ASSERT_NE(element, nullptr);
  }
  // Guide targets carry an image (the hole uncovers it); buttons take taps.
  for (const char* path : {"PanShow/PanBottom/BtnCarShop", "PanShow/PanBottom/BtnTips",
                           "PanShow/PanRight/BtnChallengeTips", "PanShop/ImageBg/BtnClose"}) {
    EXPECT_NE(hub.At(path)->GetComponent<engine::Image>(), nullptr) << path;
    EXPECT_NE(hub.At(path)->GetComponent<engine::Button>(), nullptr) << path;
  }
  // The HUD's canvas is the one the guide measures in.
  EXPECT_EQ(hub.hud().transform()->parent()->gameObject()->name(), "UICanvas");
  // Every field the HUD uses was found in the layout.
  Rovanta::UIMgr& hud = hub.hud();
  EXPECT_TRUE(hud.panShopUIObj && hud.panProfitUIObj && hud.panOilUIObj && hud.panSpeedUIObj &&
              hud.panOfflineUIObj && hud.panCoinShopUIObj && hud.panRouletteUIObj);
  EXPECT_TRUE(hud.txtGold && hud.txtCarNum && hud.txtGoldSpeed && hud.txtMiniMaxLv &&
              hud.txtCoinBuff && hud.txtOilNum && hud.txtRoundProfit && hud.txtOilFullTime);
  EXPECT_TRUE(hud.coinBuffBtnObj && hud.buffVideoImg && hud.imgBuffBg && hud.imgOilRate &&
              hud.superRoadsterBtnObj && hud.m_goOil && hud.m_goDoubleSpeed && hud.btnBgRtm &&
              hud.unfoldImgRtm && hud.oilStationTrm && hud.startTrm && hud.oilCanvasTrm);
}

TEST(HudLayout, BadgesOverTheTrackFollowTheCamerasViewOnEveryScreenShape) {
  HudWorld hub;
  // A camera looking straight down: 200 world units across the view.
  Rovanta::UIMgr::worldToViewport = [](const engine::Vector3& p) -> std::optional<engine::Vector3> {
    return engine::Vector3(0.5f + p.x / 200.f, 0.5f + p.z / 200.f, 10.f);
  };
  hub.Start();
  Rovanta::UIMgr& hud = hub.hud();
  const engine::Vector3 station = hud.oilStationTrm->position();
  const engine::Vector3 start = hud.startTrm->position();
  auto* badge = dynamic_cast<engine::RectTransform*>(hud.txtOilNum->transform()->parent());
  auto* profit = dynamic_cast<engine::RectTransform*>(hud.txtRoundProfit->transform());
  // 75 units above the station and 50 left of the start line, on the 1080 x 1920 canvas and
  // again on a 9:21 phone's 1080 x 2520 one once the window has changed shape.
  for (const engine::Vector2 canvas : {engine::Vector2(1080, 1920), engine::Vector2(1080, 2520)}) {
    engine::InputSystem::Get().SetScreenSize(static_cast<int>(canvas.x), static_cast<int>(canvas.y));
    hub.world.Frame();
    EXPECT_NEAR(badge->anchoredPosition().x, (0.5f + station.x / 200.f) * canvas.x, 0.01f);
    EXPECT_NEAR(badge->anchoredPosition().y, (0.5f + station.z / 200.f) * canvas.y + 75.f, 0.01f);
    EXPECT_NEAR(profit->anchoredPosition().x, (0.5f + start.x / 200.f) * canvas.x - 50.f, 0.01f);
    EXPECT_NEAR(profit->anchoredPosition().y, (0.5f + start.z / 200.f) * canvas.y, 0.01f);
  }
  Rovanta::UIMgr::worldToViewport = nullptr;
}

TEST(HudLayout, BrokenLayoutDataLeavesPartsOutWithALogLine) {
  HudWorld hub;
  hub.Start();
  LogCapture log;
  const nlohmann::json node = Parse(R"({"name": "Broken", "stretch": ["a", 1, 2, 3],
      "pos": "left", "size": [1], "scale": {"x": 2},
      "image": {"color": "#GG0000", "fill": "horizontal"}, "text": {"size": "big", "value": 5},
      "button": "NoSuchAction", "scroll": "Missing/Content", "bind": 3,
      "children": [5, "x", null, {"name": "Ok", "image": {"sprite": "UI/White"}}]})");
  engine::GameObject* built =
      engine::UiLayout::Build(node, hub.hud().transform(), engine::UiLayout::Actions{});
  ASSERT_NE(built, nullptr);
  EXPECT_NE(built->transform()->Find("Ok"), nullptr) << "the good child is still built";
  EXPECT_FALSE(log.lines.empty());

  const nlohmann::json panel = Parse(R"({"panel": [1, 2], "kinds": "all", "rowSpacing": "wide",
                                         "row": 3})");
  engine::GameObject* upgrade =
      Rovanta::HudLayout::BuildUpgradePanel(panel, Rovanta::ItemType::Oil, hub.hud().transform());
  engine::GameObject* shop = Rovanta::HudLayout::BuildCarShop(panel, hub.hud().transform());
  upgrade->SetActive(true);
  shop->SetActive(true);
  hub.world.RunFor(3.5f);  // the periodic refreshes run on empty lists
  upgrade->SetActive(false);
  shop->SetActive(false);
  hub.world.Frame();
}

TEST(HudLayout, AHudWithoutElementsStillAnswersEveryCall) {
  HudWorld hub;
  hub.Start();
  // The hub's own HUD steps aside (its handlers leave with it); a bare one takes every call
  // the other parts make.
  engine::DestroyImmediate(Rovanta::UIMgr::instance->gameObject());
  auto* bare = engine::GameObject::Create("BareHud")->AddComponent<Rovanta::UIMgr>();
  hub.world.Frame();
  ASSERT_EQ(Rovanta::UIMgr::instance.get(), bare);
  auto& events = *Rovanta::EventMgr::instance;
  events.UpdateGoldEvent.Invoke(true);
  events.CoinBuffTimeEvent.Invoke(0);
  events.CoinBuffShowEvent.Invoke();
  events.OfflineProfitEvent.Invoke("100");
  events.UpdateCarNumEvent.Invoke();
  events.UpdateProfitShowEvent.Invoke("1.2K");
  events.AddOilCarQueueEvent.Invoke(nullptr);
  bare->UpdateCarSecondProfit();
  bare->UpdateOilFullTime(100);
  bare->UpdateMiniMaxLv();
  bare->GuideTips();
  bare->GuideTipsOneCircle();
  bare->GuideTipsChallenge();
  bare->SetBtnSuperRoadsterShow(true);
  bare->OnBtnFoldClick();
  bare->OnBtnLimitDoubleClick();
  bare->OnBtnSoundClick();
  bare->OnBtnCarShopClick();
  bare->OnBtnRouletteClick(true);
  hub.world.RunFor(2.f);
  engine::Time::SetTimeScale(1);
  EXPECT_TRUE(hub.driver().IsOpenCoinBuff) << "the boost itself still starts";
  engine::DestroyImmediate(bare->gameObject());
  events.UpdateGoldEvent.Invoke(true);  // nothing of the bare HUD is left subscribed
}
