// The tutorial mask in the real game's picture: `rovanta --screenshot` of a new player's hub (the
// guide pointing at the car shop) against one of a player who finished the tutorial. Outside the
// hole every pixel must be the finished picture darkened by the mask's 100/255 black; inside the
// hole, on the "Cars" button, the two pictures must agree. A mask not drawn, drawn clear, drawn
// without its hole or with the hole elsewhere fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_screenshot.h"
#include "engine/render/gl_test_context.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"

namespace fs = std::filesystem;

namespace {

using apptest::kH;
using apptest::kW;
// What the mask leaves of what lies under it: 1 - 100/255.
constexpr float kKept = 1.f - 100.f / 255.f;

class GuideMaskScreenshot : public ::testing::Test {
 protected:
  // Runs the game on dataDir and reads its picture at `at` seconds; keeps it under `name` in
  // ROVANTA_SCREENSHOT_DIR when that is set.
  rendertest::Image Shot(const fs::path& dataDir, const std::string& name, double at) {
    return apptest::GameScreenshot(apptest::ShotPath(world_.dataDir(), name), at, dataDir);
  }

  // A data folder of a player past the tutorial, with gold and a few cars.
  fs::path FinishedPlayer(const nlohmann::json& cars) {
    const fs::path dir = world_.dataDir() / "finished";
    EXPECT_TRUE(engine::Stores::Open(dir));
    std::string error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Prefs, "GuideFinish", 3, &error)) << error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "InitGold", true, &error)) << error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "Gold", "50000", &error)) << error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "OwnCarList", cars, &error)) << error;
    engine::Stores::Close();
    return dir;
  }

  engine::TestWorld world_;
};

TEST_F(GuideMaskScreenshot, NewPlayersHubIsDimmedExceptTheCarsButton) {
  // No cars on either: the road and grass are still, so the two pictures differ only by the mask.
  const rendertest::Image finished = Shot(FinishedPlayer(nlohmann::json::array()), "finished.png", 6.0);
  const rendertest::Image fresh = Shot(world_.dataDir() / "fresh", "tutorial.png", 6.0);
  ASSERT_EQ(fresh.width, kW);
  ASSERT_EQ(fresh.height, kH);
  ASSERT_EQ(finished.width, kW);
  ASSERT_EQ(finished.height, kH);

  // Grass and road away from the HUD (pixels, y from the bottom): darkened by the mask.
  const int outside[][2] = {{20, 900}, {520, 920}, {270, 480}, {300, 300}, {520, 200}, {200, 560}};
  for (const auto& p : outside) {
    const engine::Vector3 under = finished.At(p[0], p[1]);
    const engine::Vector3 over = fresh.At(p[0], p[1]);
    ASSERT_GT(under.x + under.y + under.z, 0.3f) << "a dark spot makes no test at " << p[0] << "," << p[1];
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(over[c], under[c] * kKept, 0.02f)
          << "channel " << c << " at " << p[0] << "," << p[1] << ": " << over[c] << " over " << under[c];
    }
  }
  // The other bottom buttons are under the mask too.
  for (int x : {202, 337, 472}) {
    const engine::Vector3 under = finished.At(x, 60), over = fresh.At(x, 60);
    EXPECT_LT(over.x + over.y + over.z, (under.x + under.y + under.z) * 0.75f) << "button at x " << x;
  }
  // The hole: the "Cars" button (bottom left, 120 x 120 pixels) shows as it is.
  for (const auto& p : std::initializer_list<std::array<int, 2>>{{67, 70}, {40, 60}, {95, 80}, {67, 110}}) {
    const engine::Vector3 under = finished.At(p[0], p[1]), over = fresh.At(p[0], p[1]);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(over[c], under[c], 0.03f) << "hole, channel " << c << " at " << p[0] << "," << p[1];
    }
  }
}

}  // namespace
