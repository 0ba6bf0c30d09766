// The drift race through the real renderer on an offscreen GL context: the start grid, the
// player's car in a drift with heavy smoke and skid marks behind it, and the first-corner tip.
// The pictures are checked where the scene puts things; ROVANTA_SCREENSHOT_DIR=folder keeps them
// as PNG files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_test_context.h"
#include "support/look_camera.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "minigames/drift/car_behaviour.h"
#include "minigames/drift/drift_bot.h"

namespace drifttest {
namespace {

constexpr int kW = 540, kH = 960;

class DriftLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.ok()) << gl_.error();
    DriftWorld::input().SetScreenSize(kW, kH);
    std::string error;
    ASSERT_TRUE(camera_.Attach(w_.world, kW, kH, &error)) << error;
  }

  rendertest::Image Shoot(const std::string& name) { return camera_.Shoot(w_.world, name); }

  static Vector2 ScreenOf(const Vector3& world) {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
  }

  template <typename Test>
  static float Share(const rendertest::Image& img, Vector2 centre, int half, Test test) {
    return testsupport::LookCamera::Share(img, centre, half, test);
  }

  rendertest::GlTestContext gl_{kW, kH};
  DriftWorld w_;
  testsupport::LookCamera camera_;
};

bool IsRed(Vector3 c) { return c.x > 0.7f && c.y < 0.45f && c.z < 0.45f; }
bool IsSmoke(Vector3 c) { return c.x > 0.8f && c.y > 0.8f && c.z > 0.8f; }
// Tyre rubber: well below the asphalt's grey (about 0.5).
bool IsMark(Vector3 c) { return c.x < 0.33f && c.y < 0.35f && c.z < 0.4f; }

TEST_F(DriftLook, TheGridThenADriftWithSmokeAndMarks) {
  DataManager::SetGameDirftTips(1);
  w_.LoadStandalone(1);
  const rendertest::Image grid = Shoot("drift_start");
  // The player's red car stands on the grid, the start button under it.
  const Vector2 car = ScreenOf(DriftWorld::Player()->transform()->position() + Vector3(0, 0.8f, 0));
  EXPECT_GT(Share(grid, car, 8, IsRed), 0.3f) << "the player's car shows";
  const Vector2 start = DriftWorld::CentreOf(w_.panel().m_goGameStart->gameObject());
  EXPECT_GT(Share(grid, start, 20, [](Vector3 c) { return c.x > 0.8f && c.y > 0.35f && c.z < 0.3f; }), 0.3f)
      << "the orange start button";

  // Tipped already: the first corner is driven at once.
  ASSERT_TRUE(w_.StartRace());
  CarController* player = DriftWorld::Player();
  const std::vector<ChangeCarDir*> corners = DriftWorld::Corners();
  ASSERT_FALSE(corners.empty());
  ASSERT_TRUE(w_.RunUntil(
      [&] { return player->transform()->position().z > corners[0]->transform()->position().z + 4.f; }, 10.f));
  w_.TapRoad();
  ASSERT_TRUE(w_.RunUntil([&] { return player->transform()->eulerAngles().y > 60.f; }, 2.f));
  const rendertest::Image drift = Shoot("drift_smoke");
  const Vector3 rear = player->transform()->TransformPoint(Vector3(0.f, 0.3f, -3.5f));
  EXPECT_GT(Share(drift, ScreenOf(rear), 12, IsSmoke), 0.15f) << "heavy smoke behind the car";
  // Out of the drift, its marks stay on the road where the rear wheels ran, dark on the
  // asphalt, while the smoke thins out.
  ASSERT_TRUE(w_.RunUntil([] { return InputManager::Current()->m_carState == CarState::Null; }, 3.f));
  w_.world.RunFor(0.4f);
  const auto* looks = player->GetComponent<CarBehaviour>();
  ASSERT_NE(looks, nullptr);
  const auto* marks = looks->_skidmarksLeft->GetComponent<engine::TrailRenderer>();
  ASSERT_GT(marks->positionCount(), 4);
  const rendertest::Image after = Shoot("drift_marks");
  int shown = 0, dark = 0;
  for (int i = 0; i < marks->positionCount(); ++i) {
    const Vector3 mark = marks->point(i).position;
    EXPECT_NEAR(mark.y, 0.05f, 0.05f) << "on the road";
    const Vector2 at = ScreenOf(mark);
    if (at.x < 2.f || at.y < 2.f || at.x > kW - 3.f || at.y > kH - 3.f) continue;
    ++shown;
    if (Share(after, at, 1, IsMark) > 0.3f) ++dark;
  }
  ASSERT_GT(shown, 4);
  EXPECT_GT(dark, shown / 2) << "the marks show";
}

TEST_F(DriftLook, TheTipShowsOverTheFrozenRace) {
  w_.LoadStandalone(1);
  ASSERT_TRUE(w_.StartRace());
  ASSERT_TRUE(w_.RunUntil([] { return DriftWorld::game().isPause; }, 10.f));
  w_.world.Frames(3);
  const rendertest::Image tip = Shoot("drift_tip");
  const Vector2 bubble = DriftWorld::CentreOf(w_.panel().m_TipAnchor->transform()->Find("Bubble")->gameObject());
  EXPECT_GT(Share(tip, bubble + Vector2(-150.f, 0.f), 10, rendertest::IsWhite), 0.5f) << "the tip's bubble";
  // The rank badge and the progress bar above the road.
  const Vector2 rank = DriftWorld::CentreOf(w_.panel().m_txtPlayerRank->gameObject());
  EXPECT_GT(Share(tip, rank, 20, rendertest::IsWhite), 0.05f);
}

TEST_F(DriftLook, AWonRaceFromTheHubEndsOnTheResultPopup) {
  ASSERT_TRUE(w_.LoadFromHub(1));
  DataManager::SetGameDirftTips(1);
  ASSERT_TRUE(w_.StartRace());
  DriftBot good(w_, DriftBot::Style::Good);
  ASSERT_TRUE(good.Race().won);
  w_.world.RunFor(1.6f);
  const rendertest::Image result = Shoot("drift_result");
  // The popup's dark mask over the race and its green continue button in the middle.
  const Vector2 middle(kW * 0.5f, kH * 0.5f);
  EXPECT_GT(Share(result, middle + Vector2(0.f, -kH * 0.02f), 30,
                  [](Vector3 c) { return c.y > c.x + 0.15f && c.y > c.z; }) +
                Share(result, middle, 60, [](Vector3 c) { return c.y > c.x + 0.15f && c.y > c.z; }),
            0.05f);
  EXPECT_EQ(DriftWorld::ActiveScene(), 1);
}

}  // namespace
}  // namespace drifttest
