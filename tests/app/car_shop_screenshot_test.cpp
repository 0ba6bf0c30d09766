// The car shop as a player sees it: the real hub rendered in-process on an offscreen GL
// context, the shop opened through its button's handler, and the picture checked where the
// rows' buy buttons and the panel are. With ROVANTA_SCREENSHOT_DIR set, the shot is kept there
// as car_shop.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/input/input_system.h"
#include "engine/render/gl_test_context.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "hub/hub_world.h"
#include "hub_ui/ui_mgr.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

rendertest::Image Shot(engine::Renderer& renderer) {
  rendertest::Image image;
  EXPECT_TRUE(renderer.ReadPixels(image.rgba, image.width, image.height));
  return image;
}

// Screen centre of a UI element (an overlay canvas's world units are screen pixels).
engine::Vector2 CentreOf(engine::GameObject* element) {
  std::array<engine::Vector3, 4> corners;
  static_cast<engine::RectTransform*>(element->transform())->GetWorldCorners(corners);
  return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

}  // namespace

TEST(CarShopScreenshot, AffordableRowsShowOrangeBuyButtonsAndTheOthersGrey) {
  rendertest::GlTestContext gl(kWidth, kHeight);
  ASSERT_TRUE(gl.ok()) << gl.error();
  hubtest::HubWorld hub;
  engine::InputSystem::Get().SetScreenSize(kWidth, kHeight);
  auto& renderer = hub.world.engine().System<engine::Renderer>();
  std::string error;
  ASSERT_TRUE(renderer.Initialize(&error)) << error;
  renderer.SetDrawableSize(kWidth, kHeight);

  hub.Own({0, 1, 2});
  hub.Guide(3);
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("Gold", std::string("1000000000000"));
  hub.LoadHub();
  hub.world.RunFor(2.f);
  const rendertest::Image closed = Shot(renderer);

  Rovanta::UIMgr::instance->OnBtnCarShopClick();
  hub.world.RunFor(1.5f);
  const rendertest::Image open = Shot(renderer);

  engine::GameObject* shop = Rovanta::UIMgr::instance->panShopUIObj;
  ASSERT_TRUE(shop && shop->activeInHierarchy());
  // Rows the player can afford show the orange buy button; the others its grey stand-in.
  int orange = 0, grey = 0;
  for (auto* button : shop->GetComponentsInChildren<engine::RectTransform>()) {
    const std::string& name = button->gameObject()->name();
    if ((name != "BtnBuy" && name != "BtnGray") || !button->gameObject()->activeInHierarchy()) continue;
    // Left of the price text, where only the button's own colour shows.
    const engine::Vector2 c = CentreOf(button->gameObject()) + engine::Vector2(-60.f * kWidth / 1080.f, 0);
    if (c.y < kHeight * 0.2f || c.y > kHeight * 0.8f) continue;  // rows scrolled behind the panel's edges
    const engine::Vector3 px = open.At(c);
    const bool isOrange = px.x > 0.75f && px.y > 0.4f && px.z < 0.35f;
    if (name == "BtnBuy") {
      EXPECT_TRUE(isOrange) << "buy button at (" << c.x << ", " << c.y << ") is " << px.x << " "
                            << px.y << " " << px.z;
      ++orange;
    } else {
      EXPECT_LT(std::max({px.x, px.y, px.z}) - std::min({px.x, px.y, px.z}), 0.15f)
          << "grey button at (" << c.x << ", " << c.y << ")";
      ++grey;
    }
  }
  EXPECT_EQ(orange, 2) << "a trillion gold affords the two cheapest cars for sale";
  EXPECT_GE(grey, 3);
  // The panel covers the middle of the track: the picture there changed.
  const engine::Vector3 before = closed.At(kWidth / 2, kHeight / 2), after = open.At(kWidth / 2, kHeight / 2);
  EXPECT_GT(std::abs(before.x - after.x) + std::abs(before.y - after.y) + std::abs(before.z - after.z),
            0.1f);

  if (const char* dir = std::getenv("ROVANTA_SCREENSHOT_DIR")) {
    EXPECT_TRUE(renderer.SaveScreenshot(std::filesystem::path(dir) / "car_shop.png", &error)) << error;
  }
  renderer.Shutdown();
}
