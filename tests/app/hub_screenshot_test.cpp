// The real hub through the executable on a fresh data folder: `rovanta --screenshot --at 3` on an
// offscreen GL context, then the PNG is checked for what a player must see: asphalt along the
// lap (the track's own paths projected through the hub's camera), grass in the infield and
// outside the road, the gold label's glyphs and the shop button at their places. A black, empty
// or shifted picture fails every group.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "app/game_screenshot.h"
#include "engine/render/gl_test_context.h"
#include "engine/testing/test_world.h"
#include "hub/hub_look.h"

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;
using Rovanta::HubLook;

namespace {

using apptest::kH;
using apptest::kW;

// Canvas areas (1080 x 1920, origin bottom-left) the HUD covers: the world is not checked there.
bool UnderNewPlayersHud(Vector2 canvas) {
  if (canvas.y > 1500.f || canvas.y < 300.f) return true;                     // top and bottom bars
  if ((canvas.x < 240.f || canvas.x > 840.f) && canvas.y > 440.f && canvas.y < 1460.f) return true;  // side columns
  // A new player's hub: the tutorial's line and hand over the Cars button.
  if (canvas.x < 820.f && canvas.y < 560.f) return true;
  return canvas.x < 0.f || canvas.x > 1080.f;
}

class HubScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path dir = world_.dataDir();
    img_ = apptest::GameScreenshot(apptest::ShotPath(dir, "hub.png"), 3, dir / "data");
    ASSERT_EQ(img_.width, kW);
    ASSERT_EQ(img_.height, kH);
    engine::InputSystem::Get().SetScreenSize(kW, kH);
    auto* go = world_.Create("Camera");
    go->transform()->SetPosition(HubLook::CameraPosition());
    go->transform()->LookAt(HubLook::CameraTarget());
    camera_ = go->AddComponent<engine::Camera>();
    camera_->SetFieldOfView(HubLook::kFieldOfView);
  }

  Vector2 Screen(Vector3 world) const {
    const Vector3 s = camera_->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static Vector2 Canvas(Vector2 screen) { return screen * (1080.f / kW); }

  engine::TestWorld world_;
  rendertest::Image img_;
  engine::Camera* camera_ = nullptr;
};

// The on-curve points (every third) of a path in the track file.
std::vector<Vector3> PathAnchors(int index) {
  std::ifstream in(fs::path(ROVANTA_TEST_DATA) / ".." / "assets" / "levels" / "hub_track.json");
  const nlohmann::json track = nlohmann::json::parse(in, nullptr, false);
  std::vector<Vector3> out;
  if (!track.is_object()) return out;
  const nlohmann::json& points = track["paths"][static_cast<size_t>(index)]["points"];
  for (size_t i = 0; i < points.size(); i += 3) {
    out.emplace_back(points[i][0].get<float>(), points[i][1].get<float>(), points[i][2].get<float>());
  }
  return out;
}


TEST_F(HubScreenshot, RoadAlongBothLapLanesAndGrassAroundIt) {
  int checked = 0, road = 0;
  for (int lane : {0, 1}) {
    const std::vector<Vector3> anchors = PathAnchors(lane);
    ASSERT_GE(anchors.size(), 8u);
    for (const Vector3& p : anchors) {
      const Vector2 s = Screen(p);
      if (UnderNewPlayersHud(Canvas(s))) continue;
      ++checked;
      const Vector3 c = img_.At(s);
      road += rendertest::IsRoad(c);
      EXPECT_TRUE(rendertest::IsRoad(c)) << "lane " << lane << " at " << p.x << "," << p.z << ": " << c.x
                                         << " " << c.y << " " << c.z;
    }
  }
  EXPECT_GE(checked, 10) << "the lap lies in the view between the HUD's bars";

  // Infield between the road and the pond, and outside the road on both long sides.
  const Vector3 grass[] = {{20.f, 0, 14.f}, {-20.f, 0, 14.f}, {20.f, 0, -14.f}, {-20.f, 0, -14.f},
                           {20.f, 0, -31.f}, {-20.f, 0, -31.f}, {0.f, 0, 0.f + 16.f}};
  int grassChecked = 0;
  for (const Vector3& p : grass) {
    const Vector2 s = Screen(p);
    if (UnderNewPlayersHud(Canvas(s))) continue;
    ++grassChecked;
    const Vector3 c = img_.At(s);
    EXPECT_TRUE(rendertest::IsGrass(c)) << "grass at " << p.x << "," << p.z << ": " << c.x << " " << c.y << " " << c.z;
  }
  EXPECT_GE(grassChecked, 5);

  // The start line's chequer across the road at the track's start marker (x = 0).
  int dark = 0, light = 0;
  for (float z = -27.f; z <= -21.f; z += 0.25f) {
    for (float x : {-0.4f, 0.4f}) {
      const Vector3 c = img_.At(Screen({x, 0.f, z}));
      dark += c.x < 0.2f && c.y < 0.2f;
      light += std::min({c.x, c.y, c.z}) > 0.6f;
    }
  }
  EXPECT_GT(dark, 2);
  EXPECT_GT(light, 2);
}

TEST_F(HubScreenshot, GoldLabelGlyphsAndShopButtonAtTheirRects) {
  // The gold label sits in the top bar's pill (canvas x 150..400, y 1800..1870): light glyphs
  // over the dark pill; nothing that bright just below the pill, over the track's grass.
  int glyph = 0, pill = 0;
  for (int y = 900; y < 936; ++y) {
    for (int x = 75; x < 200; ++x) {
      const Vector3 c = img_.At(x, y);
      if (std::min({c.x, c.y, c.z}) > 0.6f) ++glyph;
      if (std::max({c.x, c.y, c.z}) < 0.3f) ++pill;
    }
  }
  EXPECT_GT(glyph, 150) << "glyph pixels of the gold label";
  EXPECT_GT(pill, 800) << "the dark pill between the glyphs";

  // The shop button (canvas centre 135, 140; 240 square; tint #F39C12): orange left of its icon.
  for (float dy : {-20.f, 0.f, 20.f}) {
    const Vector3 c = img_.At(Vector2(67.5f - 48.f, 70.f + dy));
    EXPECT_GT(c.x, 0.8f) << c.x << " " << c.y << " " << c.z;
    EXPECT_GT(c.y, 0.4f);
    EXPECT_LT(c.y, 0.75f);
    EXPECT_LT(c.z, 0.3f);
  }
  // Between the shop and profit buttons: not orange.
  const Vector3 gap = img_.At(Vector2(135.f, 20.f));
  EXPECT_FALSE(gap.x > 0.8f && gap.z < 0.3f) << "orange beyond the shop button";
}

}  // namespace
