// The hub's two world effects in the real game's picture (`rovanta --screenshot`): the
// tutorial's arrow, a yellow blob over the first car while the tutorial waits for its first lap
// and gone after it, and the burst of coins at the start line just after a paid lap. Each is
// found as the yellow that one picture has and its counterpart at the same moment lacks, so the
// HUD's own gold and the scenery do not count. An arrow or coins not drawn, drawn elsewhere, or
// an arrow left after the lap fail.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_screenshot.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/gl_test_context.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"
#include "hub/hub_look.h"

namespace fs = std::filesystem;
using engine::Vector2;
using engine::Vector3;

namespace {

using apptest::kH;
using apptest::kW;

// The arrow's head and the coins: saturated yellow to gold, lit or in shade (ratios, not levels).
bool IsGold(Vector3 c) {
  return c.x > 0.45f && c.y > 0.55f * c.x && c.y < 0.95f * c.x && c.z < 0.4f * c.x;
}
// The hub's cars are red.
bool IsCarRed(Vector3 c) { return c.x > 0.6f && c.y < 0.35f * c.x && c.z < 0.35f * c.x; }

// The world between the HUD's bars and side columns, in picture pixels (y from the bottom).
bool InWorldView(int x, int y) {
  const float cx = x * 1080.f / kW, cy = y * 1920.f / kH;
  if (cy > 1500.f || cy < 300.f) return false;
  if ((cx < 240.f || cx > 840.f) && cy > 440.f && cy < 1460.f) return false;
  return true;
}

struct Blob {
  int count = 0;
  Vector2 centre{0.f};
};

// Gold pixels of `with` that `without` does not have, within `radius` of `around` (any
// distance when radius is 0).
Blob NewGold(const rendertest::Image& with, const rendertest::Image& without, Vector2 around = {},
             float radius = 0.f) {
  Blob b;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      if (!InWorldView(x, y)) continue;
      if (radius > 0.f && glm::length(Vector2(x, y) - around) > radius) continue;
      if (IsGold(with.At(x, y)) && !IsGold(without.At(x, y))) {
        ++b.count;
        b.centre += Vector2(x, y);
      }
    }
  }
  if (b.count) b.centre /= static_cast<float>(b.count);
  return b;
}

int CarRedNear(const rendertest::Image& img, Vector2 at, int dx, int below) {
  int n = 0;
  for (int y = static_cast<int>(at.y) - below; y <= static_cast<int>(at.y); ++y) {
    for (int x = static_cast<int>(at.x) - dx; x <= static_cast<int>(at.x) + dx; ++x) {
      n += IsCarRed(img.At(x, y));
    }
  }
  return n;
}

class HubEffectsScreenshot : public ::testing::Test {
 protected:
  // A returning player with one car at tutorial stage `stage`, pictured at `at` seconds.
  rendertest::Image Shot(int stage, double at, const std::string& name) {
    const fs::path dir = world_.dataDir() / name;
    EXPECT_TRUE(engine::Stores::Open(dir));
    std::string error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Prefs, "GuideFinish", stage, &error)) << error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "InitGold", true, &error)) << error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "Gold", "2000", &error)) << error;
    EXPECT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "OwnCarList", nlohmann::json::array({0}),
                                            &error))
        << error;
    engine::Stores::Close();
    // One seed for every picture: the coins fly the same way in the burst and the frames it is
    // compared with, on every run.
    rendertest::Image img = apptest::GameScreenshot(apptest::ShotPath(world_.dataDir(), name + ".png"), at, dir,
                                                    "--seed 1");
    EXPECT_EQ(img.width, kW);
    EXPECT_EQ(img.height, kH);
    return img;
  }

  // Where a world point is in the picture.
  Vector2 Screen(Vector3 world) {
    engine::InputSystem::Get().SetScreenSize(kW, kH);
    auto* go = world_.Create("Camera");
    go->transform()->SetPosition(Rovanta::HubLook::CameraPosition());
    go->transform()->LookAt(Rovanta::HubLook::CameraTarget());
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetFieldOfView(Rovanta::HubLook::kFieldOfView);
    const Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  engine::TestWorld world_;
};

TEST_F(HubEffectsScreenshot, TheTutorialArrowBobsOverTheFirstCarUntilItsFirstLap) {
  // Stage 1 runs the hub at twice the speed until the first paid lap (about 15 s of real time);
  // the finished player's car at the same moment is elsewhere on the lap.
  const rendertest::Image waiting = Shot(1, 4.0, "tutorial_arrow");
  const rendertest::Image finished = Shot(3, 4.0, "finished_4s");
  ASSERT_FALSE(waiting.rgba.empty());
  ASSERT_FALSE(finished.rgba.empty());
  const Blob arrow = NewGold(waiting, finished);
  EXPECT_GT(arrow.count, 50) << "a yellow arrow in the view";
  // Compact: all of it close to its centre, not specks over the whole track.
  const Blob near = NewGold(waiting, finished, arrow.centre, 40.f);
  EXPECT_GT(near.count, arrow.count * 0.9f);
  // The car is right under it (and not there in the other picture).
  const int carUnder = CarRedNear(waiting, arrow.centre, 14, 45);
  EXPECT_GT(carUnder, 12);
  EXPECT_GT(carUnder, CarRedNear(finished, arrow.centre, 14, 45) + 8);

  const rendertest::Image afterLap = Shot(1, 20.0, "after_first_lap");
  const rendertest::Image finishedLater = Shot(3, 20.0, "finished_20s");
  EXPECT_LT(NewGold(afterLap, finishedLater).count, 40) << "the arrow goes with the first lap";
}

TEST_F(HubEffectsScreenshot, APaidLapThrowsCoinsAtTheStartLine) {
  // The car's first paid lap comes at about 29.1 s. Its floating income text (yellow too) is
  // gone a second later while the coins still lie on the road; by 33 s the car is far up the lap
  // and the coins are gone, which makes the picture to compare with.
  const rendertest::Image before = Shot(3, 27.5, "before_lap");
  const rendertest::Image burst = Shot(3, 30.25, "coin_burst");
  const rendertest::Image later = Shot(3, 33.0, "after_burst");
  ASSERT_FALSE(before.rgba.empty());
  ASSERT_FALSE(burst.rgba.empty());
  ASSERT_FALSE(later.rgba.empty());
  const Vector2 startLine = Screen({0.f, 0.f, -24.f});
  const Blob coins = NewGold(burst, later, startLine, 70.f);
  EXPECT_GT(coins.count, 80) << "coins around the start line";
  EXPECT_LT(NewGold(burst, later).count, coins.count + 40) << "and nowhere else";
  EXPECT_LT(NewGold(before, later, startLine, 70.f).count, 20) << "none before the lap is paid";
}

}  // namespace
