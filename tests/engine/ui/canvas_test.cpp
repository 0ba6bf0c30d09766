// Canvases: the scale from the reference resolution to the screen, the fit that makes world
// units screen pixels, refitting when the screen changes, and the draw order of canvases and
// their graphics.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"
#include "ui_test_scene.h"

using engine::Canvas;
using engine::RectTransform;
using engine::Vector2;
using uitest::UiScene;

TEST(Canvas, ScaleFactorExpandsByDefaultOrBlendsTheWidthAndHeightRatios) {
  struct Case {
    Vector2 screen;
    std::optional<float> match;
    float scale;
  };
  const Case cases[] = {
      // By default the whole reference canvas fits: the width rules on tall phones, the height
      // on tablets.
      {{1080, 1920}, std::nullopt, 1.f},
      {{540, 1170}, std::nullopt, 0.5f},    // 9 : 19.5: a canvas 1080 x 2340
      {{540, 1260}, std::nullopt, 0.5f},    // 9 : 21: 1080 x 2520
      {{720, 960}, std::nullopt, 0.5f},     // 3 : 4: 1440 x 1920
      {{1536, 2048}, std::nullopt, 2048.f / 1920.f},
      {{1080, 1920}, 0.5f, 1.f},
      {{540, 960}, 0.5f, 0.5f},
      {{2160, 3840}, 0.f, 2.f},
      {{1080, 2400}, 0.f, 1.f},                // a tall phone matched by width
      {{1080, 2400}, 1.f, 1.25f},              // ... or by height
      {{1080, 2400}, 0.5f, std::sqrt(1.25f)},  // ... or halfway (geometric)
      {{1536, 2048}, 0.5f, std::sqrt(1.5f * 1536.f / 1080.f * 2048.f / 1920.f / 1.5f)},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.screen, {1080, 1920}, c.match), c.scale, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match.value_or(-1.f);
  }
  EXPECT_EQ(Canvas::ScaleFactorFor({0, 0}), 1.f);  // no screen yet: no scaling, no NaN
}

TEST(Canvas, TheCanvasCoversTheScreenAndRefitsWhenTheScreenChanges) {
  UiScene ui;
  auto corners = static_cast<RectTransform*>(ui.canvas->transform())->worldCorners();
  EXPECT_EQ(Vector2(corners[0]), Vector2(0, 0));
  EXPECT_EQ(Vector2(corners[2]), Vector2(1080, 1920));
  auto* pinned = ui.Box("Pinned", {100, 200}, {50, 50});  // canvas units from the lower-left
  int clicks = 0;
  ui.ButtonAt("Btn", {540, 960}, {200, 200}, &clicks);

  ui.input().SetScreenSize(540, 960);
  ui.world.Frame();
  EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(ui.canvas->size(), Vector2(1080, 1920));
  corners = static_cast<RectTransform*>(ui.canvas->transform())->worldCorners();
  EXPECT_EQ(Vector2(corners[2]), Vector2(540, 960));
  EXPECT_EQ(Vector2(pinned->transform()->position()), Vector2(50, 100));  // pixels now
  EXPECT_EQ(ui.canvas->ScreenToCanvas({50, 100}), Vector2(100, 200));
  EXPECT_EQ(ui.canvas->CanvasToScreen({540, 960}), Vector2(270, 480));
  ui.Tap({270, 480});  // the button's centre on the smaller screen
  EXPECT_EQ(clicks, 1);
}

TEST(Canvas, CanvasesSortByOrderAndGraphicsByHierarchy) {
  UiScene ui;  // "UICanvas", order 0
  Canvas* top = Canvas::CreateRoot("Top", 10);
  Canvas* bottom = Canvas::CreateRoot("Bottom", -1);
  Canvas* off = Canvas::CreateRoot("Off", 3);
  off->gameObject()->SetActive(false);
  auto* nestedHolder = ui.Box("Holder", {0, 0}, {10, 10});
  auto* nested = nestedHolder->gameObject()->AddComponent<Canvas>();
  EXPECT_FALSE(nested->isRootCanvas());
  EXPECT_EQ(Canvas::RootCanvasOf(nestedHolder->gameObject()), ui.canvas);

  std::vector<std::string> names;
  for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Bottom", "UICanvas", "Top"}));
  (void)top;
  (void)bottom;

  auto* a = ui.Box("A", {0, 0}, {1, 1});
  auto* a1 = ui.Box("A1", {0, 0}, {1, 1}, a->transform());
  auto* label = a1->gameObject()->AddComponent<engine::Text>();  // a second graphic, same object
  auto* b = ui.Box("B", {0, 0}, {1, 1});
  ui.Box("Hidden", {0, 0}, {1, 1})->gameObject()->SetActive(false);
  std::vector<engine::Graphic*> graphics;
  ui.canvas->CollectGraphics(graphics);
  EXPECT_EQ(graphics, (std::vector<engine::Graphic*>{nestedHolder, a, a1, label, b}));
}

TEST(Canvas, KeptGraphicsFollowEveryChangeOfTheTree) {
  // The list is gathered again only after the tree changed: every kind of change must show.
  UiScene ui;
  auto* a = ui.Box("A", {0, 0}, {1, 1});
  auto* b = ui.Box("B", {0, 0}, {1, 1});
  auto graphics = [&] {
    std::vector<engine::Graphic*> out;
    ui.canvas->CollectGraphics(out);
    return out;
  };
  using List = std::vector<engine::Graphic*>;
  EXPECT_EQ(graphics(), (List{a, b}));
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(graphics(), (List{b, a}));
  a->SetEnabled(false);
  EXPECT_EQ(graphics(), (List{b}));
  a->SetEnabled(true);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(graphics(), (List{a}));
  b->gameObject()->SetActive(true);
  auto* c = ui.Box("C", {0, 0}, {1, 1}, a->transform());
  EXPECT_EQ(graphics(), (List{b, a, c}));
  c->transform()->SetParent(nullptr);
  EXPECT_EQ(graphics(), (List{b, a}));
  engine::DestroyImmediate(b->gameObject());
  EXPECT_EQ(graphics(), (List{a}));
}

// Safe-area insets move what hangs from the top down, what stands on the bottom up, shrink what
// spans the height, leave the middle alone, and keep what the element's own code set meanwhile.
TEST(Canvas, SafeAreaInsetsMoveEdgeElementsAndKeepTheirOwnMoves) {
  UiScene ui;
  auto make = [&](const char* name, Vector2 anchorMin, Vector2 anchorMax) {
    auto* rt = static_cast<RectTransform*>(ui.Box(name, {0, 0}, {100, 100})->transform());
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetAnchoredPosition(Vector2(0.f));
    rt->gameObject()->AddComponent<engine::SafeArea>();
    return rt;
  };
  RectTransform* top = make("Top", {0.5f, 1.f}, {0.5f, 1.f});
  RectTransform* bottom = make("Bottom", {0.f, 0.f}, {1.f, 0.f});
  RectTransform* full = make("Full", {0.f, 0.f}, {1.f, 1.f});
  full->SetSizeDelta(Vector2(0.f));
  RectTransform* middle = make("Middle", {0.5f, 0.5f}, {0.5f, 0.5f});
  top->SetAnchoredPosition({30.f, -50.f});  // set by its builder before any inset
  Canvas::SetSafeInsets({120.f, 40.f});
  EXPECT_EQ(top->anchoredPosition(), Vector2(30.f, -170.f));
  EXPECT_EQ(bottom->anchoredPosition().y, 40.f);
  EXPECT_EQ(full->offsetMin().y, 40.f);
  EXPECT_EQ(full->offsetMax().y, -120.f);
  EXPECT_EQ(middle->anchoredPosition(), Vector2(0.f));
  top->SetAnchoredPosition({30.f, -300.f});  // a slide of its own while the insets hold
  Canvas::SetSafeInsets({60.f, 40.f});
  EXPECT_EQ(top->anchoredPosition(), Vector2(30.f, -240.f));
  Canvas::SetSafeInsets({});
  EXPECT_EQ(top->anchoredPosition(), Vector2(30.f, -180.f));
  EXPECT_EQ(bottom->anchoredPosition().y, 0.f);
  EXPECT_EQ(full->offsetMax().y, 0.f);
}
