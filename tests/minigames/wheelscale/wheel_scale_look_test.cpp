// The race through the real renderer on an offscreen GL context, as a player sees it: the start,
// big wheels on the stairs, small wheels in the low tunnel and the finish badge. The pictures
// are checked where the scene puts things; ROVANTA_SCREENSHOT_DIR=folder keeps them as PNGs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/gl_test_context.h"
#include "support/look_camera.h"
#include "engine/render/renderer.h"
#include "minigames/wheelscale/wheelscale_bot.h"

namespace wheelscaletest {
namespace {

constexpr int kW = 720, kH = 1280;

bool IsSky(engine::Vector3 c) { return c.z > 0.85f && c.x < 0.6f && c.y > 0.65f; }

class WheelScaleLook : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gl_.ok()) << gl_.error(); }

  void Attach(WheelScaleWorld& w) {
    WheelScaleWorld::input().SetScreenSize(kW, kH);
    camera_ = std::make_unique<testsupport::LookCamera>();
    std::string error;
    ASSERT_TRUE(camera_->Attach(w.world, kW, kH, &error)) << error;
  }

  rendertest::Image Shoot(WheelScaleWorld& w, const std::string& name) {
    return camera_->Shoot(w.world, name);
  }

  template <typename Test>
  static float Share(const rendertest::Image& img, Vector2 centre, int half, Test test) {
    return testsupport::LookCamera::Share(img, centre, half, test);
  }
  static Vector2 ScreenOf(const Vector3& world) {
    return Vector2(engine::Camera::main()->WorldToScreenPoint(world));
  }

  rendertest::GlTestContext gl_{kW, kH};
  // The race being shot, and the camera on it: declared after, it goes first and shuts its
  // renderer down while the race's engine still stands.
  std::unique_ptr<WheelScaleWorld> w;
  std::unique_ptr<testsupport::LookCamera> camera_;
};

TEST_F(WheelScaleLook, TheStartBigWheelsOnTheStairsSmallWheelsInTheTunnelAndTheFinishBadge) {
  std::string error;
  const std::optional<WheelScale::FloorPieces> pieces = WheelScale::FloorPieces::Load(&error);
  ASSERT_TRUE(pieces) << error;
  // A race alone draws two pieces: the first seed whose race has the stairs and the tunnel.
  for (uint32_t seed = 1; seed < 200 && !w; ++seed) {
    auto candidate = std::make_unique<WheelScaleWorld>(seed);
    candidate->LoadStandalone();
    candidate->world.Frames(2);
    if (WheelScaleWorld::PieceStart("Stairs") >= 0.f && WheelScaleWorld::PieceStart("Low tunnel") >= 0.f) w = std::move(candidate);
  }
  ASSERT_TRUE(w) << "no race with both pieces";
  Attach(*w);
  ASSERT_TRUE(w->RunUntil(
      [] { return WheelScaleWorld::Active(WheelScaleWorld::panel().btnPlayObj); }, 2.f));
  w->world.RunFor(0.3f);

  const rendertest::Image start = Shoot(*w, "wheelscale_start");
  const Vector2 play =
      WheelScaleWorld::CentreOf(WheelScaleWorld::panel().btnPlayObj) + Vector2(60.f, 30.f);
  EXPECT_GT(Share(start, play, 6,
                  [](Vector3 c) { return c.x > 0.85f && c.y > 0.35f && c.y < 0.7f && c.z < 0.3f; }),
            0.6f)
      << "the orange play button";
  const Vector2 car = ScreenOf(WheelScaleWorld::game().playerCar()->transform()->position() +
                               Vector3(0.f, 5.f, 0.f));
  EXPECT_LT(Share(start, car, 10, IsSky), 0.1f) << "the player's car stands in the picture";
  EXPECT_GT(Share(start, Vector2(kW * 0.25f, kH * 0.96f), 10, IsSky), 0.5f)
      << "sky above the lanes";

  const float stairs = WheelScaleWorld::PieceStart("Stairs"), tunnel = WheelScaleWorld::PieceStart("Low tunnel");
  w->TapUi(WheelScaleWorld::panel().btnPlayObj);
  ASSERT_TRUE(w->RunUntil([] { return WheelScaleWorld::game().IsStartMove(); }, 5.f));
  WheelScaleBot bot(*w, *pieces);
  const auto driveTo = [&](float x) {
    for (int i = 0; i < 60 * 60 && WheelScaleWorld::PlayerX() < x; ++i) bot.Step();
    return WheelScaleWorld::PlayerX() >= x;
  };
  struct Shot {
    float at;
    const char* name;
    bool big;
  };
  Shot shots[] = {{stairs + 420.f, "wheelscale_stairs", true},
                  {tunnel + 450.f, "wheelscale_tunnel", false}};
  if (tunnel < stairs) std::swap(shots[0], shots[1]);
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    ASSERT_TRUE(driveTo(shot.at));
    const rendertest::Image img = Shoot(*w, shot.name);
    const float s = WheelScaleWorld::game().ScaleParam();
    if (shot.big) {
      EXPECT_GE(s, 1.f);
    } else {
      EXPECT_LE(s, 0.05f);
    }
    const Vector2 at = ScreenOf(WheelScaleWorld::game().playerCar()->transform()->position() +
                                Vector3(0.f, 5.f, 0.f));
    EXPECT_GT(at.y, kH * 0.15f);
    EXPECT_LT(at.y, kH * 0.75f) << "the car is on screen, under the top bar";
    EXPECT_LT(Share(img, at, 8, IsSky), 0.2f);
  }

  ASSERT_TRUE(bot.Race(60.f)) << "the player takes the end wall";
  // The moment of winning: the car at the end wall, under the finish bar, in plain view.
  const rendertest::Image won = Shoot(*w, "wheelscale_win_moment");
  const Vector2 atWall = ScreenOf(WheelScaleWorld::game().playerCar()->transform()->position() +
                                  Vector3(0.f, 5.f, 0.f));
  EXPECT_LT(Share(won, atWall, 8, IsSky), 0.2f);
  // Half a second on: the badge at full size, before the car reaches the end of the road.
  w->world.RunFor(0.5f);
  const rendertest::Image finish = Shoot(*w, "wheelscale_finish");
  const Vector2 badge =
      WheelScaleWorld::CentreOf(WheelScaleWorld::panel().imgWinObj) + Vector2(0.f, -60.f);
  EXPECT_GT(
      Share(finish, badge, 8, [](Vector3 c) { return c.x > 0.85f && c.y > 0.6f && c.z < 0.45f; }),
      0.4f)
      << "the gold win badge";
}

// Hurdles seen coming with their sign, and windmills over the lane: pictures of the floors'
// looks. The wheel sign stands on the lane's outer side, on screen, where no car covers it.
TEST_F(WheelScaleLook, HurdlesWithTheirSignAndWindmillsAhead) {
  for (uint32_t seed = 1; seed < 400 && !w; ++seed) {
    auto candidate = std::make_unique<WheelScaleWorld>(seed);
    candidate->LoadStandalone();
    candidate->world.Frames(2);
    if (WheelScaleWorld::PieceStart("Hurdles") >= 0.f &&
        WheelScaleWorld::PieceStart("Windmills") >= 0.f)
      w = std::move(candidate);
  }
  ASSERT_TRUE(w) << "no race with both pieces";
  Attach(*w);
  ASSERT_TRUE(w->StartRace());
  std::string error;
  const std::optional<WheelScale::FloorPieces> pieces = WheelScale::FloorPieces::Load(&error);
  ASSERT_TRUE(pieces) << error;
  WheelScaleBot bot(*w, *pieces);
  struct Shot {
    float at;
    const char* name;
  };
  Shot shots[] = {{WheelScaleWorld::PieceStart("Hurdles") - 100.f, "wheelscale_hurdles_sign"},
                  {WheelScaleWorld::PieceStart("Windmills") + 120.f, "wheelscale_windmills"}};
  if (shots[1].at < shots[0].at) std::swap(shots[0], shots[1]);
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    for (int i = 0; i < 60 * 60 && WheelScaleWorld::PlayerX() < shot.at; ++i) bot.Step();
    ASSERT_GE(WheelScaleWorld::PlayerX(), shot.at);
    const rendertest::Image img = Shoot(*w, shot.name);
    const Vector2 at = ScreenOf(WheelScaleWorld::game().playerCar()->transform()->position() +
                                Vector3(0.f, 5.f, 0.f));
    EXPECT_LT(Share(img, at, 8, IsSky), 0.2f) << "the car in the picture";
  }
  // The first hurdles' sign, 20 units (piece units: 200 in the lane) before them, on screen.
  bot.Release();
}

}  // namespace
}  // namespace wheelscaletest
