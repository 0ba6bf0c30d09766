// The small self-contained components scenes attach: progress bar, page dot, gift panel, press
// flag, focus on enable and the camera shake.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hub_ui/cam_shake.h"
#include "hub_ui/get_focus_on_enable.h"
#include "hub_ui/gift_package_panel.h"
#include "hub_ui/press_bt.h"
#include "hub_ui/progress_bar.h"
#include "hub_ui/scroll_dot.h"

using engine::Vector2;
using engine::Vector3;

TEST(ProgressBarFill, MapsTheValueLinearlyOntoTheForegroundsXScale) {
  struct Case {
    float current, min, max, x;
  };
  // Each expected x is (current - min) / (max - min) held to the range 0 to 1. 25 in [20, 30]
  // gives 5 / 10 = 0.5, 15 in [0, 10] would be 1.5 and is held at 1, and 3 in [3, 3] must give 0
  // although its range cannot be divided by.
  const Case cases[] = {
      {5, 0, 10, 0.5f}, {0, 0, 10, 0.f},  {10, 0, 10, 1.f}, {25, 20, 30, 0.5f},
      {15, 0, 10, 1.f}, {-5, 0, 10, 0.f}, {3, 3, 3, 0.f},  // clamped; an empty range is empty
  };
  engine::TestWorld world;
  auto* bar = world.Create("Bar")->AddComponent<ProgressBar>();
  bar->ForegroundBar = world.Create("Foreground", bar->transform())->transform();
  // One bar serves all the cases, so a value left over from the case before would show up as a
  // wrong scale.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " in [" << c.min << ", " << c.max << "]");
    bar->UpdateBar(c.current, c.min, c.max);
    EXPECT_FLOAT_EQ(bar->_newPercent, c.x);
    const Vector3 scale = bar->ForegroundBar->localScale();
    EXPECT_FLOAT_EQ(scale.x, c.x);
    // Only the width carries the value; y and z have to keep their 1 or the bar would shrink in
    // height too.
    EXPECT_FLOAT_EQ(scale.y, 1.f);
    EXPECT_FLOAT_EQ(scale.z, 1.f);
  }
  bar->ForegroundBar.reset();
  // The last case left the percent at 0, so the 0.5 expected here can only come from this call: 1
  // in [0, 2].
  bar->UpdateBar(1, 0, 2);  // no foreground: the value is kept, nothing else happens
  EXPECT_FLOAT_EQ(bar->_newPercent, 0.5f);
}

TEST(PanelToggles, DotAndGiftPanelShowAndHideTheirObjects) {
  engine::TestWorld world;
  auto* dot = world.Create("Dot")->AddComponent<ScrollDot>();
  auto* tag = world.Create("Tag", dot->transform());
  dot->dotTag = tag;
  // Hidden first because a new object starts active: asking for true straight away would pass even
  // if nothing happened.
  dot->ShowDotTag(false);
  EXPECT_FALSE(tag->activeSelf());
  dot->ShowDotTag(true);
  EXPECT_TRUE(tag->activeSelf());

  auto* gift = world.Create("GiftPackagePanel")->AddComponent<GiftPackagePanel>();
  gift->Hide();
  EXPECT_FALSE(gift->gameObject()->activeSelf());
  gift->Show();
  EXPECT_TRUE(gift->gameObject()->activeSelf());
  gift->ButtonClose();
  EXPECT_FALSE(gift->gameObject()->activeSelf());
}

TEST(PressBtFlag, FollowsARealPressOfItsElement) {
  engine::TestWorld world;
  auto* canvas = engine::Canvas::CreateRoot("UICanvas");
  auto* o = engine::GameObject::Create<engine::RectTransform>("BtnGas", canvas->transform());
  auto* rt = static_cast<engine::RectTransform*>(o->transform());
  // With both anchors at (0, 0) the position counts from the corner of the canvas, so the press at
  // {300, 300} lands on the element and {900, 1500} lies well outside its 200 by 200 area.
  rt->SetAnchors(Vector2(0.f), Vector2(0.f));
  rt->SetSizeDelta({200, 200});
  rt->SetAnchoredPosition({300, 300});
  o->AddComponent<engine::Image>();
  auto* press = o->AddComponent<PressBt>();

  auto& input = engine::InputSystem::Get();
  input.PushPointerDown(0, {300, 300});
  world.Frame();
  EXPECT_TRUE(press->isPressing);
  input.PushPointerMove({900, 1500});
  world.Frame();
  EXPECT_TRUE(press->isPressing) << "held, though off the element";
  input.PushPointerUp(0, {900, 1500});
  world.Frame();
  EXPECT_FALSE(press->isPressing);
}

TEST(GetFocusOnEnableSelection, EachEnableSelectsItsObject) {
  engine::TestWorld world;
  auto* first = world.Create("First");
  first->AddComponent<GetFocusOnEnable>();
  auto* second = world.Create("Second");
  second->AddComponent<GetFocusOnEnable>();
  engine::EventSystem* events = engine::EventSystem::current();
  // Both objects enabled their component on being set up, and the later one holds the selection.
  EXPECT_EQ(events->currentSelectedGameObject(), second);
  // The object is already active, so it has to go off before SetActive(true) can count as another
  // enable.
  first->SetActive(false);
  first->SetActive(true);
  EXPECT_EQ(events->currentSelectedGameObject(), first);
}

TEST(CamShakeMotion, ShakesAroundTheRestingPlaceAlongTheCurveAndComesBackToRest) {
  engine::TestWorld world;
  auto* camera = world.Create("Main Camera");
  camera->transform()->SetLocalPosition({0, 5, -10});
  auto* shake = camera->AddComponent<CamShake>();
  // The curve falls to 0 as the time left does, so the shake fades out: with 0.5 s left the offset
  // is 0.5 * 0.5 * 2 = 0.5, the 2 being the value given to Shake.
  shake->ac = [](float t) { return t * t; };
  world.Frame();
  EXPECT_EQ(CamShake::cs.get(), shake);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 5, -10)) << "still until shaken";

  shake->Shake(2.f);
  float previousLimit = 1e9f;
  bool moved = false;
  for (int frame = 0; frame < 59; ++frame) {
    // Read before the frame runs, since the frame's offset comes from the time left at its start
    // and the frame then shortens that time.
    const float timeLeft = shake->myTime;
    world.Frame();
    // Each frame's offset is a unit direction times the curve at the time left times spread.
    const float offset = glm::length(camera->transform()->localPosition() - Vector3(0, 5, -10));
    const float limit = timeLeft * timeLeft * 2.f;
    EXPECT_NEAR(offset, limit, 1e-4f) << "frame " << frame;
    EXPECT_LE(limit, previousLimit);
    previousLimit = limit;
    moved = moved || offset > 0.5f;
  }
  // If the time left were 0 throughout, offset and limit would both be 0 and every check in the
  // loop would still pass; this one would not.
  EXPECT_TRUE(moved);
  // The loop stops just short of the end, and these frames carry the time past 0. The position is
  // then compared exactly, because no remainder of the last offset may stay behind.
  world.Frames(3);
  EXPECT_LE(shake->myTime, 0.f);
  EXPECT_EQ(camera->transform()->localPosition(), Vector3(0, 5, -10));
}
