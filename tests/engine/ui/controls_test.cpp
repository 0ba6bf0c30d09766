// The controls on top of the event system: buttons and their listeners, sliders and scroll
// lists, operated by pointer gestures through the real frame loop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "ui_test_scene.h"

using engine::Button;
using engine::RectTransform;
using engine::Vector2;
using uitest::UiScene;

namespace {
RectTransform* Rt(engine::Component* c) { return static_cast<RectTransform*>(c->transform()); }
}  // namespace

TEST(Button, ANonInteractableButtonSwallowsTheTapWithoutClicking) {
  UiScene ui;
  int under = 0, clicks = 0;
  ui.ButtonAt("Under", {300, 300}, {200, 200}, &under);
  Button* btn = ui.ButtonAt("Btn", {300, 300}, {200, 200}, &clicks);
  btn->SetInteractable(false);
  ui.Tap({300, 300});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(under, 0);
  EXPECT_LT(btn->tint().w, 1.f);  // drawn dimmed
  btn->SetInteractable(true);
  ui.Tap({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST(Button, RemoveAllListenersThenAddListenerReplacesTheHandlers) {
  UiScene ui;
  std::vector<std::string> calls;
  Button* btn = ui.ButtonAt("Btn", {300, 300}, {200, 200}, nullptr);
  btn->onClick.AddListener([&] { calls.push_back("old"); });
  btn->onClick.AddListener([&] {
    calls.push_back("old2");
    btn->onClick.AddListener([&] { calls.push_back("late"); });  // heard from the next click on
  });
  ui.Tap({300, 300});
  btn->onClick.RemoveAllListeners();
  btn->onClick.AddListener([&] { calls.push_back("new"); });
  ui.Tap({300, 300});
  EXPECT_EQ(calls, (std::vector<std::string>{"old", "old2", "new"}));
  EXPECT_EQ(btn->onClick.listenerCount(), 1);
}

TEST(Button, EveryClickReachesTheEventSystemsHookAfterTheListeners) {
  UiScene ui;
  std::vector<std::string> calls;
  Button* a = ui.ButtonAt("A", {300, 300}, {200, 200}, nullptr);
  Button* b = ui.ButtonAt("B", {700, 300}, {200, 200}, nullptr);
  a->onClick.AddListener([&] { calls.push_back("listener"); });
  b->SetInteractable(false);
  engine::EventSystem::current()->onButtonClick = [&](engine::GameObject& button) {
    calls.push_back("hook " + button.name());
  };
  ui.Tap({300, 300});
  ui.Tap({700, 300});  // not interactable: no click, no hook
  b->SetInteractable(true);
  ui.Tap({700, 300});
  EXPECT_EQ(calls, (std::vector<std::string>{"listener", "hook A", "hook B"}));
}

TEST(Button, IsPressedWhileHeldAndDisablingReleasesIt) {
  UiScene ui;
  Button* btn = ui.ButtonAt("Btn", {300, 300}, {200, 200}, nullptr);
  ui.Press({300, 300});
  EXPECT_TRUE(btn->isPressed());
  ui.Release({300, 300});
  EXPECT_FALSE(btn->isPressed());
  ui.Press({300, 300});
  btn->SetEnabled(false);
  EXPECT_FALSE(btn->isPressed());
}

TEST(Slider, PressingAndDraggingSetTheValueAndItsFill) {
  UiScene ui;
  auto* bar = ui.Box("Slider", {540, 500}, {800, 40});
  auto* slider = bar->gameObject()->AddComponent<engine::Slider>();
  auto* fillArea = ui.Box("FillArea", {400, 20}, {800, 40}, bar->transform());
  auto* fill = ui.Box("Fill", {0, 0}, {0, 0}, fillArea->transform());
  Rt(fill)->SetAnchors(Vector2(0.f), Vector2(0.f, 1.f));
  slider->SetFillRect(Rt(fill));
  std::vector<float> heard;
  slider->onValueChanged.AddListener([&](float v) { heard.push_back(v); });

  ui.Press({340, 500});  // a quarter of the way along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  ui.MoveTo({740, 520});  // follows at once, no drag threshold
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  ui.MoveTo({2000, 500});  // clamped
  ui.Release({2000, 500});
  EXPECT_FLOAT_EQ(slider->value(), 1.f);
  EXPECT_EQ(heard, (std::vector<float>{0.25f, 0.75f, 1.f}));
  EXPECT_FLOAT_EQ(Rt(fill)->rect().width, 800.f);

  slider->SetValueWithoutNotify(0.5f);
  slider->SetValue(-3.f);
  EXPECT_EQ(slider->value(), 0.f);
  EXPECT_FLOAT_EQ(Rt(fill)->rect().width, 0.f);
  EXPECT_EQ(heard.size(), 4u);
}

namespace {
// A vertical list: a 400-high view at the canvas centre (y 760 to 1160) that clips its content,
// and a content of `rows` 100-high rows anchored at its top, one button per row.
struct ScrollList {
  engine::ScrollRect* scroll;
  RectTransform* content;
  std::vector<int> clicks;

  ScrollList(UiScene& ui, int rows) : clicks(rows, 0) {
    auto* view = ui.Box("Scroll", {540, 960}, {600, 400});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* c = engine::GameObject::Create<RectTransform>("Content", view->transform());
    content = Rt(c->transform());
    content->SetAnchors(Vector2(0.f, 1.f), Vector2(1.f, 1.f));
    content->SetPivot(Vector2(0.5f, 1.f));
    content->SetSizeDelta(Vector2(0.f, 100.f * rows));
    scroll->SetContent(content);
    for (int i = 0; i < rows; ++i) {
      int* count = &clicks[i];
      Button* row = ui.ButtonAt("Row" + std::to_string(i), {0, 0}, {0, 100}, count, content);
      Rt(row)->SetAnchors(Vector2(0.f, 1.f), Vector2(1.f, 1.f));
      Rt(row)->SetPivot(Vector2(0.5f, 1.f));
      Rt(row)->SetAnchoredPosition(Vector2(0.f, -100.f * i));
    }
  }
};
}  // namespace

TEST(ScrollRect, DraggingMovesTheContentWithinItsLimitsAndTakesThePressFromARow) {
  UiScene ui;
  ScrollList list(ui, 10);  // 1000 high in a 400-high view: 600 of travel
  // Drag up starting on row 1: once the pointer has moved past the drag threshold the content
  // follows it (by 250 from there), and the row does not click.
  ui.Press({540, 1010});
  for (float y = 1060; y <= 1310; y += 50) ui.MoveTo({540, y});
  ui.Release({540, 1310});
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 250.f);
  EXPECT_EQ(list.clicks[1], 0);

  // Row 2 now sits at the top of the view and takes a tap; row 0, scrolled out above the view,
  // takes none.
  ui.Tap({540, 1140});
  ui.Tap({540, 1350});
  EXPECT_EQ(list.clicks[2], 1);
  EXPECT_EQ(list.clicks[0], 0);

  // Past the end: held at 600; past the start: back at 0.
  ui.Press({540, 800});
  ui.MoveTo({540, 900});
  ui.MoveTo({540, 1800});
  ui.Release({540, 1800});
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 600.f);
  ui.Press({540, 1100});
  ui.MoveTo({540, 1000});
  ui.MoveTo({540, 300});
  ui.Release({540, 300});
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 0.f);
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().x, 0.f);  // vertical only
}

TEST(ScrollRect, ContentShorterThanTheViewStaysAtTheTop) {
  UiScene ui;
  ScrollList list(ui, 2);
  ui.Press({540, 1000});
  ui.MoveTo({540, 1100});
  ui.MoveTo({540, 1200});
  ui.Release({540, 1200});
  EXPECT_FLOAT_EQ(list.content->anchoredPosition().y, 0.f);
  EXPECT_EQ(list.clicks[0] + list.clicks[1], 0);
}
