// No tap outside the guide's hole reaches the game: the mask swallows it, dim or clear, before
// the first target and after its target is gone; a tap inside the hole reaches the button under
// it. Taps go through the real input and event systems.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "guide_scene.h"

namespace {

using engine::Vector2;
using Rovanta::testing::GuideScene;

enum class Setup {
  MaskBeforeAnyTarget,   // hub start at stage 1: clear mask, no target yet
  DimOnTheShop,          // hub start at stage 0: the guide points at the car shop
  ClearAfterTheShop,     // between steps: the mask turned clear, the last hole kept
  ShopTargetDestroyed,   // the last target is gone
};

struct TapCase {
  std::string name;
  Setup setup;
  std::function<void(GuideScene&)> tap;
  int shopClicks;
  int otherClicks;
};
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

void Prepare(GuideScene& s, Setup setup) {
  switch (setup) {
    case Setup::MaskBeforeAnyTarget:
      s.PointNowhere(true);
      break;
    case Setup::DimOnTheShop:
      s.Point(s.shop.object, false);
      break;
    case Setup::ClearAfterTheShop:
      s.Point(s.shop.object, false);
      s.world.RunFor(1.f);
      s.PointNowhere(true);
      break;
    case Setup::ShopTargetDestroyed:
      s.Point(s.shop.object, false);
      engine::Destroy(s.shop.object);
      break;
  }
  s.world.Frame();
}

class GuideTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(GuideTaps, ReachOnlyTheButtonInsideTheHole) {
  const TapCase& c = GetParam();
  GuideScene s;
  Prepare(s, c.setup);
  c.tap(s);
  s.world.Frames(2);
  EXPECT_EQ(s.shop.clicks, c.shopClicks);
  EXPECT_EQ(s.other.clicks, c.otherClicks);
}

const Vector2 kShopCorner = GuideScene::kShopCenter + GuideScene::kShopSize * 0.5f - Vector2(2.f);
const Vector2 kJustAboveShop =
    GuideScene::kShopCenter + Vector2(0.f, GuideScene::kShopSize.y * 0.5f + 3.f);

INSTANTIATE_TEST_SUITE_P(
    Guide, GuideTaps,
    ::testing::Values(
        TapCase{"BeforeAnyTargetTheShopIsBlocked", Setup::MaskBeforeAnyTarget,
                [](GuideScene& s) { s.Tap(GuideScene::kShopCenter); }, 0, 0},
        TapCase{"BeforeAnyTargetTheOtherButtonIsBlocked", Setup::MaskBeforeAnyTarget,
                [](GuideScene& s) { s.Tap(GuideScene::kOtherCenter); }, 0, 0},
        TapCase{"InsideTheHoleReachesTheShop", Setup::DimOnTheShop,
                [](GuideScene& s) { s.Tap(GuideScene::kShopCenter); }, 1, 0},
        TapCase{"TheHolesCornerStillReachesTheShop", Setup::DimOnTheShop,
                [](GuideScene& s) { s.Tap(kShopCorner); }, 1, 0},
        // The drawn hole is still screen-sized right after the step; only the button counts.
        TapCase{"OutsideTheHoleWhileItStillShrinks", Setup::DimOnTheShop,
                [](GuideScene& s) { s.Tap(GuideScene::kOtherCenter); }, 0, 0},
        TapCase{"JustOutsideTheHolesEdge", Setup::DimOnTheShop,
                [](GuideScene& s) { s.Tap(kJustAboveShop); }, 0, 0},
        TapCase{"PressOutsideReleaseInside", Setup::DimOnTheShop,
                [](GuideScene& s) {
                  s.PressAndRelease(GuideScene::kEmptyField, GuideScene::kShopCenter);
                },
                0, 0},
        TapCase{"ClearMaskStillBlocksOutside", Setup::ClearAfterTheShop,
                [](GuideScene& s) { s.Tap(GuideScene::kOtherCenter); }, 0, 0},
        TapCase{"ClearMaskKeepsTheLastHoleOpen", Setup::ClearAfterTheShop,
                [](GuideScene& s) { s.Tap(GuideScene::kShopCenter); }, 1, 0},
        TapCase{"AGoneTargetLeavesNoHole", Setup::ShopTargetDestroyed,
                [](GuideScene& s) { s.Tap(GuideScene::kOtherCenter); }, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST(GuideTapsOnScreen, AreTakenByTheMaskOutsideTheHoleAndFallThroughInside) {
  // On a screen of another size, the hole is where the button is drawn, in screen pixels.
  GuideScene s(720, 1280);
  s.Point(s.shop.object, false);
  s.world.Frame();
  auto* events = engine::EventSystem::current();
  EXPECT_EQ(events->RaycastTop(s.ToScreen(GuideScene::kEmptyField)), s.mask());
  EXPECT_EQ(events->RaycastTop(s.ToScreen(GuideScene::kOtherCenter)), s.mask());
  EXPECT_EQ(events->RaycastTop(s.ToScreen(GuideScene::kShopCenter)), s.shop.object);

  s.Tap(GuideScene::kOtherCenter);
  s.Tap(GuideScene::kShopCenter);
  s.Tap(GuideScene::kShopCenter);
  EXPECT_EQ(s.other.clicks, 0);
  EXPECT_EQ(s.shop.clicks, 2);
}

TEST(GuideTapsAfterTheTutorial, ReachEveryButtonWhenNoMaskWasEverMade) {
  GuideScene s;
  GuideScene::SetStage(Rovanta::GuideManagers::kStageFinished);
  s.Point(s.shop.object, false);
  s.world.Frame();
  s.Tap(GuideScene::kOtherCenter);
  s.Tap(GuideScene::kShopCenter);
  EXPECT_EQ(s.other.clicks, 1);
  EXPECT_EQ(s.shop.clicks, 1);
}

}  // namespace
