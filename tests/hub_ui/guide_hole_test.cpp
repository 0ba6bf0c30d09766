// The tutorial mask's hole: centred on its target at once, opening as large as the screen and
// settling exactly on the target in the same real time at every game speed and screen size.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/time/time.h"
#include "guide_scene.h"

namespace {

using Rovanta::RectGuidance;
using Rovanta::testing::GuideScene;

struct SettleCase {
  std::string name;
  float timeScale;
  int screenWidth;
  int screenHeight;
};
void PrintTo(const SettleCase& c, std::ostream* os) { *os << c.name; }

class GuideHoleSettles : public ::testing::TestWithParam<SettleCase> {};

// Real-time frames until both half sizes are within a canvas unit of the target (at most 10 s).
int FramesToSettle(GuideScene& s, float goalX, float goalY) {
  for (int frame = 1; frame <= 600; ++frame) {
    s.world.Frame();
    if (std::abs(s.sliderX() - goalX) < 1.f && std::abs(s.sliderY() - goalY) < 1.f) return frame;
  }
  return -1;
}

TEST_P(GuideHoleSettles, OnAHalfScreenWideButtonFromAScreenSizedStart) {
  const SettleCase& c = GetParam();
  GuideScene s(c.screenWidth, c.screenHeight);
  engine::Time::SetTimeScale(c.timeScale);
  s.Point(s.shop.object, false);

  // Centred on the button at once, in canvas units from the canvas centre, whatever the screen.
  const engine::Vector2 half = s.canvas->size() * 0.5f;
  const engine::Vector2 expectedCenter = GuideScene::kShopCenter - half;
  EXPECT_NEAR(s.center().x, expectedCenter.x, 1e-2f);
  EXPECT_NEAR(s.center().y, expectedCenter.y, 1e-2f);
  // It opens over the whole screen around that centre.
  EXPECT_LE(s.center().x - s.sliderX(), -half.x);
  EXPECT_GE(s.center().x + s.sliderX(), half.x);
  EXPECT_LE(s.center().y - s.sliderY(), -half.y);
  EXPECT_GE(s.center().y + s.sliderY(), half.y);

  // Half a second of real time in, it is still closing in; the button's half width (a quarter
  // of the reference canvas width) and half height are where it ends.
  const float goalX = 1080.f / 4.f, goalY = GuideScene::kShopSize.y / 2.f;
  s.world.RunFor(0.5f);
  EXPECT_GT(s.sliderX(), goalX + 20.f);
  EXPECT_GT(s.sliderY(), goalY + 20.f);
  EXPECT_LT(s.sliderX(), 1080.f) << "and already well under way";

  s.world.RunFor(1.5f);
  EXPECT_EQ(s.sliderX(), goalX) << "exactly on the target after 2 s of real time";
  EXPECT_EQ(s.sliderY(), goalY);
  EXPECT_FLOAT_EQ(s.hole()->targetOffsetX, goalX);
  EXPECT_FLOAT_EQ(s.hole()->targetOffsetY, goalY);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    GameSpeedsAndScreens, GuideHoleSettles,
    ::testing::Values(SettleCase{"NormalSpeed", 1.f, 1080, 1920},
                      SettleCase{"TutorialLapSpeed", 3.f, 1080, 1920},
                      SettleCase{"HalfResolutionScreen", 1.f, 540, 960},
                      SettleCase{"TripleSpeedOnAWideScreen", 3.f, 1440, 1920}),
    [](const auto& info) { return info.param.name; });

TEST(GuideHole, TakesTheSameRealTimeAtTripleSpeedAsAtNormalSpeed) {
  const float goalX = 1080.f / 4.f, goalY = GuideScene::kShopSize.y / 2.f;
  int frames[2] = {0, 0};
  const float scales[2] = {1.f, 3.f};
  for (int i = 0; i < 2; ++i) {
    GuideScene s;
    engine::Time::SetTimeScale(scales[i]);
    s.Point(s.shop.object, false);
    frames[i] = FramesToSettle(s, goalX, goalY);
  }
  ASSERT_GT(frames[0], 10) << "the hole shrinks, it does not jump";
  EXPECT_NEAR(frames[1], frames[0], 1) << "time scale 3 must not make the shrink three times faster";
}

TEST(GuideHole, StandsStillWhileTheGameIsFrozenAndMovesOnAfter) {
  GuideScene s;
  s.Point(s.shop.object, false);
  s.world.Frames(5);
  const float frozenAt = s.sliderX();
  engine::Time::SetTimeScale(0.f);
  s.world.Frames(30);
  EXPECT_EQ(s.sliderX(), frozenAt);
  engine::Time::SetTimeScale(1.f);
  s.world.RunFor(2.f);
  EXPECT_EQ(s.sliderX(), 1080.f / 4.f);
}

TEST(GuideHole, MovingToTheNextButtonReopensAroundItAndSettlesThere) {
  GuideScene s;
  s.Point(s.shop.object, false);
  s.world.RunFor(2.f);
  s.Point(s.other.object, false);

  const engine::Vector2 otherCenter = GuideScene::kOtherCenter - engine::Vector2(540, 960);
  EXPECT_NEAR(s.center().x, otherCenter.x, 1e-3f);
  EXPECT_NEAR(s.center().y, otherCenter.y, 1e-3f);
  EXPECT_GE(s.sliderX(), 540.f) << "reopened over the screen";
  EXPECT_GE(s.center().y + s.sliderY(), 960.f);
  s.world.RunFor(2.f);
  EXPECT_EQ(s.sliderX(), GuideScene::kOtherSize.x / 2.f);
  EXPECT_EQ(s.sliderY(), GuideScene::kOtherSize.y / 2.f);
}

TEST(GuideHole, FollowsAScaledTargetInCanvasUnits) {
  // A button shown at twice its size (a pulsing hint) is uncovered at its drawn size.
  GuideScene s;
  s.other.object->transform()->SetLocalScale(engine::Vector3(2.f, 2.f, 1.f));
  s.Point(s.other.object, false);
  s.world.RunFor(2.f);
  EXPECT_NEAR(s.sliderX(), GuideScene::kOtherSize.x, 1e-3f);
  EXPECT_NEAR(s.sliderY(), GuideScene::kOtherSize.y, 1e-3f);
}

}  // namespace
