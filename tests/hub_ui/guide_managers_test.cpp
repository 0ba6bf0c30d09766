// The guide's steps: one mask made on first use under the guide, dimmed or clear as each step
// asks, its hole moved by a target and kept without one — and nothing at all once the tutorial
// is over.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "guide_scene.h"
#include "hub_ui/guidance_event_penetrate.h"

namespace {

using Rovanta::GuideManagers;
using Rovanta::testing::GuideScene;

struct StageCase {
  int stage;
  bool makesMask;
};
void PrintTo(const StageCase& c, std::ostream* os) { *os << "stage " << c.stage; }

class GuideAtStage : public ::testing::TestWithParam<StageCase> {};

TEST_P(GuideAtStage, MakesTheMaskOnlyWhileTheTutorialRuns) {
  GuideScene s;
  GuideScene::SetStage(GetParam().stage);
  s.Point(s.shop.object, false);
  s.PointNowhere(true);
  s.world.Frames(3);
  EXPECT_EQ(static_cast<bool>(s.mask()), GetParam().makesMask);
  EXPECT_EQ(s.maskCount(), GetParam().makesMask ? 1 : 0);
  // The mask and the step's words over it, or nothing at all.
  EXPECT_EQ(s.guide->transform()->childCount(), GetParam().makesMask ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, GuideAtStage,
                         ::testing::Values(StageCase{0, true}, StageCase{1, true},
                                           StageCase{2, true}, StageCase{3, false}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

TEST(GuideSteps, DimClearAndMoveTheOneMaskFromTargetToTarget) {
  GuideScene s;
  EXPECT_EQ(GuideManagers::m_Instance.get(), s.guide);
  EXPECT_FALSE(s.mask()) << "nothing before the first step";

  s.Point(s.shop.object, false);
  ASSERT_TRUE(s.mask());
  engine::GameObject* mask = s.mask();
  EXPECT_EQ(mask->name(), "RectGuidance_Panel");
  EXPECT_EQ(mask->transform()->parent(), s.guide->transform());
  EXPECT_EQ(s.guide->m_imgColor->color(), engine::Vector4(0.f, 0.f, 0.f, 100.f / 255.f));
  auto* filter = mask->GetComponent<Rovanta::GuidanceEventPenetrate>();
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->targetImage.get(), s.shop.object->GetComponent<engine::Image>());
  // The mask covers the whole canvas from a canvas drawn over the HUD's.
  auto* maskRect = static_cast<engine::RectTransform*>(mask->transform());
  EXPECT_EQ(maskRect->rect().width, s.canvas->size().x);
  EXPECT_EQ(maskRect->rect().height, s.canvas->size().y);
  EXPECT_GT(engine::Canvas::RootCanvasOf(mask)->sortingOrder(), s.canvas->sortingOrder());
  s.world.RunFor(2.f);

  // No target: the mask clears, the hole and the filter stay where they were.
  const engine::Vector2 shopCenter = s.center();
  const float shopHalfWidth = s.sliderX();
  s.PointNowhere(true);
  s.world.RunFor(0.5f);
  EXPECT_EQ(s.mask(), mask);
  EXPECT_EQ(s.guide->m_imgColor->color(), engine::Vector4(0.f));
  EXPECT_EQ(s.center(), shopCenter);
  EXPECT_EQ(s.sliderX(), shopHalfWidth);
  EXPECT_EQ(filter->targetImage.get(), s.shop.object->GetComponent<engine::Image>());

  // The next target: dim again, the same mask, the hole and the filter on the new button.
  s.Point(s.other.object, false);
  EXPECT_EQ(s.mask(), mask);
  EXPECT_EQ(s.maskCount(), 1);
  EXPECT_FLOAT_EQ(s.guide->m_imgColor->alpha(), 100.f / 255.f);
  EXPECT_EQ(filter->targetImage.get(), s.other.object->GetComponent<engine::Image>());
  EXPECT_NE(s.center(), shopCenter);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
}

TEST(GuideSteps, ATargetWithoutAnImageOrAlreadyGoneKeepsTheLastHole) {
  GuideScene s;
  s.Point(s.shop.object, false);
  s.world.RunFor(2.f);
  const engine::Vector2 shopCenter = s.center();

  auto* label = engine::GameObject::Create<engine::RectTransform>("Label", s.canvas->transform());
  s.Point(label, true);
  engine::GameObject* gone = engine::GameObject::Create<engine::RectTransform>("Gone");
  auto* stale = s.other.object->AddComponent<Rovanta::GuideUIList>();
  stale->go = gone;
  engine::DestroyImmediate(gone);
  s.guide->Next(stale, false);
  s.world.RunFor(0.5f);

  EXPECT_EQ(s.center(), shopCenter);
  EXPECT_EQ(s.sliderX(), GuideScene::kShopSize.x / 2.f);
  EXPECT_FLOAT_EQ(s.guide->m_imgColor->alpha(), 100.f / 255.f) << "the dimming still follows";
  EXPECT_EQ(s.problems.size(), 2u) << "each odd step leaves a developer line";
  s.Tap(GuideScene::kShopCenter);
  EXPECT_EQ(s.shop.clicks, 1);
}

TEST(GuideSteps, AGuideWhoseMaskWasRemovedMakesANewOne) {
  GuideScene s;
  s.Point(s.shop.object, false);
  engine::DestroyImmediate(s.mask());
  s.Point(s.other.object, false);
  ASSERT_TRUE(s.mask());
  EXPECT_EQ(s.maskCount(), 1);
  s.Tap(GuideScene::kOtherCenter);
  EXPECT_EQ(s.other.clicks, 1);
}

}  // namespace

namespace {

struct StartCase {
  int stage;
  bool blocksAtStart;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << "stage " << c.stage; }

class GuideAtHubStart : public ::testing::TestWithParam<StartCase> {};

// Only a new player waits for the first step behind the mask; a player who bought the first
// upgrade and left before entering the mini-games finds the hub free (the guide comes back when
// an upgrade panel closes), and after the tutorial there is no mask at all.
TEST_P(GuideAtHubStart, BlocksEveryTapOnlyForANewPlayer) {
  GuideScene s;
  GuideScene::SetStage(GetParam().stage);
  s.world.Frame();
  s.Tap(GuideScene::kShopCenter);
  s.Tap(GuideScene::kOtherCenter);
  const int expected = GetParam().blocksAtStart ? 0 : 1;
  EXPECT_EQ(s.shop.clicks, expected);
  EXPECT_EQ(s.other.clicks, expected);
  EXPECT_EQ(static_cast<bool>(s.mask()), GetParam().blocksAtStart);
  if (s.mask()) {
    EXPECT_EQ(s.guide->m_imgColor->alpha(), 0.f) << "clear until the first step";
  }

  // The first step opens the hole on the car shop, and only there.
  if (GetParam().blocksAtStart) {
    s.Point(s.shop.object, false);
    s.Tap(GuideScene::kShopCenter);
    s.Tap(GuideScene::kOtherCenter);
    EXPECT_EQ(s.shop.clicks, 1);
    EXPECT_EQ(s.other.clicks, 0);
    EXPECT_EQ(s.maskCount(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Stages, GuideAtHubStart,
                         ::testing::Values(StartCase{0, true}, StartCase{2, false},
                                           StartCase{3, false}),
                         [](const auto& info) { return "Stage" + std::to_string(info.param.stage); });

}  // namespace
