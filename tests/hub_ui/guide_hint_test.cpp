// The tutorial's words and finger: at a guided step a short line and a hand pointing at the
// button, wherever on the screen the button sits (also half past its edge) and on every screen
// shape, with the mask's hole kept on the screen too; taps still reach the button through them.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/button.h"
#include "guide_scene.h"
#include "hub_ui/guide_hint.h"
#include "hub_ui/guide_managers.h"
#include "hub_ui/hud_world.h"

namespace {

using engine::Rect;
using engine::Vector2;
using Rovanta::GuideHint;
using Rovanta::testing::GuideScene;

// A UI element's rectangle in canvas units, origin bottom-left.
Rect CanvasRect(const GuideScene& s, const engine::GameObject* o) {
  std::array<engine::Vector3, 4> c;
  static_cast<engine::RectTransform*>(o->transform())->GetWorldCorners(c);
  Vector2 lo = s.canvas->ScreenToCanvas(Vector2(c[0])), hi = lo;
  for (const auto& corner : c) {
    const Vector2 p = s.canvas->ScreenToCanvas(Vector2(corner));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Inside(const Rect& r, Vector2 size) {
  return r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= size.x + 0.5f &&
         r.yMax() <= size.y + 0.5f;
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.xMax(), b.xMax()) > std::max(a.xMin(), b.xMin()) &&
         std::min(a.yMax(), b.yMax()) > std::max(a.yMin(), b.yMin());
}

TEST(GuideHint, PointsAtTheButtonWithItsLineInsideTheScreenWhereverTheButtonIs) {
  struct Case {
    const char* where;
    Vector2 centre, size;  // canvas units of the reference 1080 x 1920 layout
    int screenW, screenH;
  };
  const Case cases[] = {
      {"bottom left", {130, 150}, {240, 240}, 1080, 1920},
      {"bottom right", {950, 150}, {240, 240}, 1080, 1920},
      {"top right", {990, 1830}, {110, 110}, 1080, 1920},
      {"middle", {540, 1000}, {300, 150}, 1080, 1920},
      {"half past the right edge", {1060, 1200}, {200, 200}, 1080, 1920},
      {"half past the top left corner", {20, 1900}, {200, 200}, 1080, 1920},
      {"bottom on a tall screen", {540, 150}, {240, 240}, 1080, 2520},
      {"right on a wide screen", {1000, 900}, {200, 200}, 1536, 2048},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    GuideScene s(c.screenW, c.screenH);
    GuideScene::SetStage(0);
    // The step's button, named as the car shop's button is: the step with a line.
    auto* button = engine::GameObject::Create<engine::RectTransform>("BtnCarShop", s.canvas->transform());
    auto* rt = static_cast<engine::RectTransform*>(button->transform());
    rt->SetAnchors(Vector2(0.f), Vector2(0.f));
    rt->SetSizeDelta(c.size);
    rt->SetAnchoredPosition(c.centre);
    button->AddComponent<engine::Image>();
    int clicks = 0;
    button->AddComponent<engine::Button>()->onClick.AddListener([&clicks] { ++clicks; });

    s.Point(button, false);
    GuideHint* hint = s.guide->hint;
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->gameObject()->activeInHierarchy());
    EXPECT_EQ(hint->text->text(), "Tap Cars to buy your first car");
    const Vector2 screen = s.canvas->size();
    const Rect target = CanvasRect(s, button);
    const Rect shown{std::max(target.xMin(), 0.f), std::max(target.yMin(), 0.f),
                     std::min(target.xMax(), screen.x) - std::max(target.xMin(), 0.f),
                     std::min(target.yMax(), screen.y) - std::max(target.yMin(), 0.f)};
    // Over a second of the hand's tapping: always on the screen, its tip at the button's edge
    // and over the button's shown part, the bubble clear of the button.
    for (int frame = 0; frame < 60; ++frame) {
      s.world.Frame();
      const Rect hand = CanvasRect(s, hint->hand->gameObject());
      const Rect bubble = CanvasRect(s, hint->bubble->gameObject());
      ASSERT_TRUE(Inside(hand, screen)) << "frame " << frame;
      ASSERT_TRUE(Inside(bubble, screen)) << "frame " << frame;
      ASSERT_FALSE(Overlap(bubble, shown)) << "frame " << frame;
      const bool fromBelow = hand.center().y < shown.center().y;
      const float tip = fromBelow ? hand.yMax() : hand.yMin();
      const float edge = fromBelow ? shown.yMin() : shown.yMax();
      ASSERT_LE(std::abs(tip - edge), GuideHint::kReach + GuideHint::kBob + 0.5f) << "frame " << frame;
      ASSERT_GE(hand.center().x, shown.xMin() - 0.5f);
      ASSERT_LE(hand.center().x, shown.xMax() + 0.5f);
    }
    // The hole settles on the button's part on the screen, not past the edge.
    s.world.RunFor(1.f);
    const Vector2 half = screen * 0.5f;
    EXPECT_GE(s.center().x - s.sliderX(), -half.x - 0.5f);
    EXPECT_LE(s.center().x + s.sliderX(), half.x + 0.5f);
    EXPECT_GE(s.center().y - s.sliderY(), -half.y - 0.5f);
    EXPECT_LE(s.center().y + s.sliderY(), half.y + 0.5f);
    EXPECT_NEAR(s.center().x + half.x, shown.center().x, 0.5f);
    EXPECT_NEAR(s.center().y + half.y, shown.center().y, 0.5f);
    // Neither the hand nor the bubble takes the tap.
    s.Tap(shown.center());
    EXPECT_EQ(clicks, 1);
  }
}

// The window changes shape under a shown hint (a phone turned into a tablet's 3:4): the button
// spreads out with its bar, and the hand and the mask's hole go with it.
TEST(GuideHint, FollowsItsButtonWhenTheScreenChangesShape) {
  GuideScene s(1080, 1920);
  GuideScene::SetStage(0);
  auto* button = engine::GameObject::Create<engine::RectTransform>("BtnCarShop", s.canvas->transform());
  auto* rt = static_cast<engine::RectTransform*>(button->transform());
  rt->SetAnchors(Vector2(0.125f, 0.f), Vector2(0.125f, 0.f));  // an eighth across the bottom bar
  rt->SetSizeDelta({240, 240});
  rt->SetAnchoredPosition({0, 150});
  button->AddComponent<engine::Image>();
  s.Point(button, false);
  GuideHint* hint = s.guide->hint;
  ASSERT_NE(hint, nullptr);
  for (const Vector2 screen : {Vector2(1080, 1920), Vector2(1440, 1920), Vector2(1080, 2520)}) {
    engine::InputSystem::Get().SetScreenSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    s.world.Frames(2);
    const Rect target = CanvasRect(s, button);
    const Rect hand = CanvasRect(s, hint->hand->gameObject());
    EXPECT_NEAR(hand.center().x, target.center().x, 0.5f) << screen.x << "x" << screen.y;
    const bool fromBelow = hand.center().y < target.center().y;
    const float tip = fromBelow ? hand.yMax() : hand.yMin(), edge = fromBelow ? target.yMin() : target.yMax();
    EXPECT_LE(std::abs(tip - edge), GuideHint::kReach + GuideHint::kBob + 0.5f) << screen.x << "x" << screen.y;
    s.world.RunFor(1.f);
    const Vector2 half = s.canvas->size() * 0.5f;
    EXPECT_NEAR(s.center().x + half.x, target.center().x, 0.5f) << "the hole, " << screen.x << "x" << screen.y;
    EXPECT_NEAR(s.center().y + half.y, target.center().y, 0.5f) << "the hole, " << screen.x << "x" << screen.y;
  }
}

TEST(GuideHint, AStepWithoutALineShowsTheHandAloneAndOneWithoutATargetHidesBoth) {
  GuideScene s;
  GuideScene::SetStage(0);
  s.Point(s.other.object, false);  // no line is written for this button
  GuideHint* hint = s.guide->hint;
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->hand->gameObject()->activeInHierarchy());
  EXPECT_FALSE(hint->bubble->gameObject()->activeInHierarchy());
  s.Point(s.shop.object, false);
  EXPECT_TRUE(hint->bubble->gameObject()->activeInHierarchy());
  s.PointNowhere(true);
  EXPECT_FALSE(hint->gameObject()->activeInHierarchy());
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
}

}  // namespace

TEST(GuideHint, InAPanelItsWordsKeepClearOfTheListAndItsRows) {
  // A new player's car shop and first upgrade: under words below the buy button lay the next
  // row's price, and under words below the close button the row just bought.
  hudtest::HudWorld hub;
  hub.Start(0);
  hub.world.RunFor(0.6f);
  GuideHint* hint = Rovanta::GuideManagers::m_Instance ? Rovanta::GuideManagers::m_Instance->hint
                                                       : nullptr;
  ASSERT_NE(hint, nullptr);
  auto rect = [&](const engine::GameObject* o) {
    engine::Canvas* canvas = engine::Canvas::RootCanvasOf(hint->gameObject());
    std::array<engine::Vector3, 4> c;
    static_cast<const engine::RectTransform*>(o->transform())->GetWorldCorners(c);
    Vector2 lo = canvas->ScreenToCanvas(Vector2(c[0])), hi = lo;
    for (const auto& corner : c) {
      lo = glm::min(lo, canvas->ScreenToCanvas(Vector2(corner)));
      hi = glm::max(hi, canvas->ScreenToCanvas(Vector2(corner)));
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  };
  auto expectClear = [&](const char* list, const char* target, const char* line) {
    SCOPED_TRACE(target);
    hub.world.RunFor(0.1f);
    ASSERT_TRUE(hint->gameObject()->activeInHierarchy());
    EXPECT_EQ(hint->text->text(), line);
    const Vector2 screen = engine::Canvas::RootCanvasOf(hint->gameObject())->size();
    const Rect bubble = rect(hint->bubble->gameObject());
    const Rect hand = rect(hint->hand->gameObject());
    EXPECT_TRUE(Inside(bubble, screen));
    EXPECT_TRUE(Inside(hand, screen));
    EXPECT_FALSE(Overlap(bubble, rect(hub.At(list))));
    EXPECT_FALSE(Overlap(bubble, rect(hub.At(target))));
    EXPECT_TRUE(Overlap(hand, rect(hub.At(target)))) << "the hand's tip on the button";
  };
  constexpr const char* kShopRow = "PanShop/ImageBg/ScrollView/Viewport/Content/ItemRow/Item/BtnBuy";
  hub.Tap("PanShow/PanBottom/BtnCarShop");
  expectClear("PanShop/ImageBg/ScrollView", kShopRow, "Buy this car");
  hub.Tap(kShopRow);
  hub.world.RunFor(0.3f);
  expectClear("PanShop/ImageBg/ScrollView", "PanShop/ImageBg/BtnClose", "Close the shop");
}
