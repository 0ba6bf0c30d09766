// The render sandbox through the real executable: `rovanta --scene 8 --screenshot` on an
// offscreen GL context, then the PNG is checked against the scene's layout: asphalt along the
// lap, grass around it, cars on it, the gold label's glyphs in its rect and the shop button's
// colour at its rect. A black, empty or shifted picture fails every group. The empty developer
// scene, the frame benchmarks' yardstick, shows its clear colour and draws nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "app/render_sandbox_scene.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "app/game_screenshot.h"
#include "engine/render/gl_test_context.h"

namespace fs = std::filesystem;
using app::RenderSandboxScene;
using engine::Vector2;
using engine::Vector3;

namespace {

using apptest::kH;
using apptest::kW;


// Canvas areas the HUD covers (canvas units, origin bottom-left): the world is not checked there.
bool UnderSandboxHud(Vector2 canvas) {
  if (canvas.y > 1600.f || canvas.y < 480.f) return true;                       // top bar, bottom panel
  if (canvas.x > 860.f && canvas.y > 1140.f) return true;                       // right column
  if (canvas.x < 320.f && canvas.y > 940.f && canvas.y < 1080.f) return true;  // oil badge
  return canvas.x < 0.f || canvas.x > 1080.f;
}

class SandboxScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = world_.dataDir();
    png_ = dir_ / "sandbox.png";
    img_ = apptest::GameScreenshot(png_, 0, dir_ / "data", "--scene 8");
    ASSERT_EQ(img_.width, kW);
    ASSERT_EQ(img_.height, kH);
    // The scene's camera, rebuilt here to find where world points land.
    engine::InputSystem::Get().SetScreenSize(kW, kH);
    auto* go = world_.Create("Camera");
    go->transform()->SetPosition(RenderSandboxScene::CameraPosition());
    go->transform()->LookAt(RenderSandboxScene::CameraTarget());
    camera_ = go->AddComponent<engine::Camera>();
    camera_->SetFieldOfView(RenderSandboxScene::kFieldOfView);
  }

  Vector2 Screen(Vector3 world) const {
    Vector3 s = camera_->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static Vector2 Canvas(Vector2 screen) { return screen * (1080.f / kW); }

  engine::TestWorld world_;
  fs::path dir_, png_;
  rendertest::Image img_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(SandboxScreenshot, RoadAlongTheLapGrassAroundItAndCarsOnIt) {
  const int n = RenderSandboxScene::kCarCount;
  int roadChecked = 0, road = 0, carsChecked = 0, cars = 0;
  for (int i = 0; i < n; ++i) {
    // Halfway between two cars (they start at 0.02 + i / n of the lap), off the dashed centre
    // line: bare asphalt.
    const float share = 0.02f + (i + 0.42f) / n;  // the last gap stops short of the start line
    const Vector3 at = RenderSandboxScene::TrackPoint(share);
    const Vector3 side = engine::Normalized(glm::cross(Vector3(0, 1, 0), RenderSandboxScene::TrackPoint(share + 0.001f) - at));
    const Vector2 gap = Screen(at + side * 1.2f);
    if (!UnderSandboxHud(Canvas(gap))) {
      ++roadChecked;
      road += rendertest::IsRoad(img_.At(gap));
    }
    const Vector2 car = Screen(RenderSandboxScene::TrackPoint(0.02f + static_cast<float>(i) / n) + Vector3(0, 0.6f, 0));
    if (!UnderSandboxHud(Canvas(car))) {
      ++carsChecked;
      cars += !rendertest::IsRoad(img_.At(car)) && !rendertest::IsGrass(img_.At(car));
    }
  }
  EXPECT_GE(roadChecked, 8);
  EXPECT_EQ(road, roadChecked) << "asphalt between the cars";
  EXPECT_GE(carsChecked, 8);
  EXPECT_GE(cars, carsChecked - 1) << "a car (neither road nor grass) at each car's place";

  const float L = RenderSandboxScene::kTrackHalfLength, R = RenderSandboxScene::kTrackRadius;
  const Vector3 grass[] = {{4.f, 0, -6.f},  {4.f, 0, -1.5f}, {4.f, 0, 7.5f},  {-4.f, 0, -6.f},
                           {-4.f, 0, -1.5f}, {-4.f, 0, 7.5f}, {R + 4.f, 0, 9.f}, {-R - 4.f, 0, -6.f},
                           {0.f, 0, L + 1.5f}};
  int grassChecked = 0, green = 0;
  for (const Vector3& p : grass) {
    const Vector2 s = Screen(p);
    if (UnderSandboxHud(Canvas(s))) continue;
    ++grassChecked;
    const Vector3 c = img_.At(s);
    green += rendertest::IsGrass(c);
    EXPECT_TRUE(rendertest::IsGrass(c)) << "grass at " << p.x << "," << p.z << ": " << c.x << " " << c.y << " " << c.z;
  }
  EXPECT_GE(grassChecked, 7);
  // The start line's chequer: both black and white squares where it crosses the road.
  int dark = 0, light = 0;
  for (float x = R - 2.4f; x <= R + 2.4f; x += 0.2f) {
    const Vector3 c = img_.At(Screen({x, 0.f, 0.33f}));
    dark += c.x < 0.2f && c.y < 0.2f;
    light += rendertest::IsWhite(c);
  }
  EXPECT_GT(dark, 3);
  EXPECT_GT(light, 3);
}

TEST_F(SandboxScreenshot, GoldLabelGlyphsAndShopButtonAtTheirRects) {
  const Vector2 lc = RenderSandboxScene::GoldLabelCenter() * 0.5f, ls = RenderSandboxScene::GoldLabelSize() * 0.5f;
  int gold = 0, dark = 0, goldAround = 0;
  for (int y = static_cast<int>(lc.y - ls.y * 0.5f) - 25; y < static_cast<int>(lc.y + ls.y * 0.5f) + 25; ++y) {
    for (int x = static_cast<int>(lc.x - ls.x * 0.5f); x < static_cast<int>(lc.x + ls.x * 0.5f) + 25; ++x) {
      const Vector3 c = img_.At(x, y);
      const bool inside = std::abs(x - lc.x) < ls.x * 0.5f && std::abs(y - lc.y) < ls.y * 0.5f;
      if (rendertest::IsGold(c)) (inside ? gold : goldAround)++;
      if (inside && std::max({c.x, c.y, c.z}) < 0.35f) ++dark;
    }
  }
  EXPECT_GT(gold, 400) << "glyph pixels of the gold label";
  EXPECT_GT(dark, 500) << "outline and panel between the glyphs";
  EXPECT_EQ(goldAround, 0) << "gold above, below or right of the label's rect";

  // The shop button: its tint on the left part of its rect (clear of icon and caption), and
  // the panel's cream beside it.
  const Vector2 bc = RenderSandboxScene::ShopButtonCenter() * 0.5f, bs = RenderSandboxScene::ShopButtonSize() * 0.5f;
  const engine::Vector4 tint = RenderSandboxScene::ShopButtonColor();
  for (float dy : {-10.f, 0.f, 10.f}) {
    const Vector3 c = img_.At(bc + Vector2(-bs.x * 0.5f + 12.f, dy));
    // The button sprite shades the tint by 0.8 to 1 (a glossy body).
    EXPECT_NEAR(c.y / std::max(c.x, 0.01f), tint.y / tint.x, 0.5f) << c.x << " " << c.y << " " << c.z;
    EXPECT_GT(c.y, 0.55f);
    EXPECT_LT(c.x, 0.4f);
  }
  const Vector3 panel = img_.At(bc + Vector2(-bs.x * 0.5f - 6.f, 0.f));
  EXPECT_GT(panel.x, 0.85f) << "the bottom panel just left of the button";
}

TEST(EmptyScene, ShowsOnlyItsClearColourAndDrawsNothing) {
  engine::TestWorld world;
  const rendertest::Image img =
      apptest::GameScreenshot(world.dataDir() / "empty.png", 0.5, world.dataDir() / "data", "--scene 10");
  ASSERT_EQ(img.width, kW);
  ASSERT_EQ(img.height, kH);
  int off = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Vector3 c = img.At(x, y);
      off += std::abs(c.x - 0.5f) > 0.01f || std::abs(c.y - 0.75f) > 0.01f || std::abs(c.z - 0.9f) > 0.01f;
    }
  }
  EXPECT_EQ(off, 0) << "pixels other than the clear colour";

  const fs::path out = world.dataDir() / "stats.txt";
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + ROVANTA_BINARY +
                          "' --scene 10 --frames 5 --frame-stats --data-dir '" +
                          (world.dataDir() / "data").string() + "' > '" + out.string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(out);
  const std::string stats((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(stats.find(" draw_calls 0 triangles 0 scene_draw_calls 0"), std::string::npos) << stats;
}
}  // namespace
