// RectTransform layout: anchors, pivot, anchored position and size delta give the rectangle and
// its world corners; the layout holds when parents resize, when code moves the local position,
// and when prefab copies are parented; hit tests honour rotation and scale.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "engine/core/layers.h"
#include "engine/core/prefab.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/ui_prefab.h"
#include "ui_test_scene.h"

using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;
using engine::Vector3;
using uitest::UiScene;

namespace {

// A null parent means the scene's canvas, so the element's anchors are measured against the 1080
// by 1920 root. Anchors and pivot stay at their defaults, and tests that set only a size count on
// those being the centre.
RectTransform* MakeRect(UiScene& ui, const std::string& name, engine::Transform* parent) {
  auto* o =
      engine::GameObject::Create<RectTransform>(name, parent ? parent : ui.canvas->transform());
  // The downcast is unchecked and holds because the object was created with a RectTransform as its
  // transform.
  return static_cast<RectTransform*>(o->transform());
}

// Each axis is compared within a thousandth of a unit, since rotated and scaled corners pick up
// float rounding. A miss does not stop the test, so one run reports every wrong corner.
void ExpectNear(Vector2 found, Vector2 expected, const char* what) {
  EXPECT_NEAR(found.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(found.y, expected.y, 1e-3f) << what;
}

}  // namespace

// Each case places one element directly on the canvas. The pivot lands at the anchor point plus
// the anchored position, and the size is the anchor span plus sizeDelta. With pivot top-left and
// full stretch, the pivot is (0, 1920) + (5, -5) = (5, 1915) and the size is 1080 - 100 by 1920 -
// 100, so the lower-left corner is (5, 95).
TEST(RectTransform, AnchorsPivotPositionAndSizeGiveTheCorners) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    float scale, rotationZ;
    Vector2 lowerLeft, upperRight;  // world corners 0 and 2: screen pixels on this canvas
    // Scale and rotation leave this alone: in the case scaled by 2 the corners span 400 by 200
    // while the rect stays 200 by 100.
    Vector2 size;                   // rect size in local units
  };
  // Corners keep their local identity when the element turns. In the quarter-turn case local
  // (-100, -50) becomes (50, -100), so corner 0 is at (590, 860), to the right of corner 2.
  const Case cases[] = {
      {"centred",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {200, 100},
       1,
       0,
       {440, 910},
       {640, 1010},
       {200, 100}},
      {"pinned bottom-left",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {100, 50},
       1,
       0,
       {10, 20},
       {110, 70},
       {100, 50}},
      {"pinned top-right by its top-right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       1,
       0,
       {970, 1850},
       {1070, 1900},
       {100, 50}},
      {"stretched with margins",
       {0, 0},
       {1, 1},
       {.5f, .5f},
       {0, 0},
       {-40, -40},
       1,
       0,
       {20, 20},
       {1060, 1900},
       {1040, 1880}},
      {"bottom bar",
       {0, 0},
       {1, 0},
       {.5f, 0},
       {0, 30},
       {0, 150},
       1,
       0,
       {0, 30},
       {1080, 180},
       {1080, 150}},
      {"stretched, pivot top-left",
       {0, 0},
       {1, 1},
       {0, 1},
       {5, -5},
       {-100, -100},
       1,
       0,
       {5, 95},
       {985, 1915},
       {980, 1820}},
      {"scaled twice about its pivot",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {200, 100},
       2,
       0,
       {340, 860},
       {740, 1060},
       {200, 100}},
      {"turned a quarter anticlockwise",
       {.5f, .5f},
       {.5f, .5f},
       {.5f, .5f},
       {0, 0},
       {200, 100},
       1,
       90,
       {590, 860},
       {490, 1060},
       {200, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    RectTransform* rt = MakeRect(ui, "E", nullptr);
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchored);
    rt->SetLocalScale(Vector3(c.scale, c.scale, 1.f));
    rt->SetLocalEulerAngles(Vector3(0, 0, c.rotationZ));
    auto corners = rt->worldCorners();
    ExpectNear(Vector2(corners[0]), c.lowerLeft, "lower-left");
    ExpectNear(Vector2(corners[2]), c.upperRight, "upper-right");
    ExpectNear(rt->rect().size(), c.size, "size");
    // Reading the value back shows that the scale and rotation set after it did not disturb it.
    ExpectNear(rt->anchoredPosition(), c.anchored, "anchored position");
  }
}

// No frame runs between the resize and the checks, so the layout has to be current as soon as a
// setter returns, down to the grandchild.
TEST(RectTransform, ChildrenKeepTheirAnchoredPlaceWhenTheParentResizes) {
  UiScene ui;
  RectTransform* panel = MakeRect(ui, "Panel", nullptr);
  panel->SetSizeDelta({400, 400});
  RectTransform* corner = MakeRect(ui, "Corner", panel);
  corner->SetAnchors({0, 1}, {0, 1});
  corner->SetPivot({0, 1});
  corner->SetSizeDelta({50, 50});
  corner->SetAnchoredPosition({10, -10});
  RectTransform* fill = MakeRect(ui, "Fill", panel);
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({-20, -20});
  RectTransform* grandchild = MakeRect(ui, "Dot", fill);  // centred in the fill
  grandchild->SetSizeDelta({10, 10});

  panel->SetSizeDelta({600, 200});  // panel now spans x 240..840, y 860..1060
  // The panel's upper-left is now (240, 1060), and the offset (10, -10) from it gives (250, 1050).
  ExpectNear(Vector2(corner->worldCorners()[1]), {250, 1050}, "corner's upper-left");
  ExpectNear(corner->anchoredPosition(), {10, -10}, "corner's anchored position");
  ExpectNear(fill->rect().size(), {580, 180}, "fill size");
  ExpectNear(Vector2(grandchild->position()), {540, 960}, "dot");

  // Anchors moved later re-place the element the same way.
  corner->SetAnchors({1, 0}, {1, 0});
  // The anchor is now the panel's lower-right (840, 860). The anchored offset (10, -10) is kept,
  // so the element itself moves.
  ExpectNear(Vector2(corner->worldCorners()[1]), {850, 850}, "corner re-anchored");
}

// The anchored position and the local position describe one placement, so a write to either must
// show in the other and survive a later layout.
TEST(RectTransform, WritingTheLocalPositionMovesTheAnchoredPosition) {
  UiScene ui;
  RectTransform* panel = MakeRect(ui, "Panel", nullptr);
  panel->SetSizeDelta({400, 400});
  RectTransform* e = MakeRect(ui, "E", panel);
  e->SetAnchors({0, 0}, {0, 0});
  e->SetAnchoredPosition({50, 60});
  e->SetLocalPosition(e->localPosition() + Vector3(5, 7, 0));  // as a tween would
  ExpectNear(e->anchoredPosition(), {55, 67}, "after a local move");
  e->SetPosition(Vector3(400, 800, 0));  // world: panel's lower-left is (340, 760)
  // (400, 800) less the panel's lower-left (340, 760) leaves (60, 40).
  ExpectNear(e->anchoredPosition(), {60, 40}, "after a world move");
  panel->SetSizeDelta({200, 200});  // lower-left now (440, 860): the element goes with it
  ExpectNear(Vector2(e->position()), {500, 900}, "after the parent resized");

  e->SetAnchoredPosition3D({1, 2, 3});
  EXPECT_FLOAT_EQ(e->localPosition().z, 3.f);
  // The two-component setter must leave the z of 3 written above in place.
  e->SetAnchoredPosition({4, 5});
  EXPECT_EQ(e->anchoredPosition3D(), Vector3(4, 5, 3));
}

TEST(RectTransform, APrefabCopyKeepsItsAnchoredPlaceUnderItsParentAndKeepWorldKeepsCorners) {
  UiScene ui;
  RectTransform* list = MakeRect(ui, "List", nullptr);
  list->SetSizeDelta({600, 800});  // spans x 240..840, top edge at 1360
  // A row template laid out on its own: anchored to its parent's top centre, 100 below it.
  engine::Prefab row = engine::UiPrefab::Make("Row", [](engine::GameObject& root) {
    auto* rt = static_cast<RectTransform*>(root.transform());
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    rt->SetSizeDelta({200, 100});
    rt->SetAnchoredPosition({0, -100});
  });
  engine::GameObject* copy = engine::Instantiate(row, list);
  // The cast is checked here because the copy's transform type is itself under test; the assertion
  // stops the test before a null is used.
  auto* item = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(copy->layer(), engine::LayerMask::kUI);
  // The list's top centre is (540, 1360). 100 below it puts the row's top edge at 1260, and half
  // the width of 200 puts its left edge at 440.
  ExpectNear(Vector2(item->worldCorners()[1]), {440, 1260}, "row's upper-left");
  ExpectNear(item->anchoredPosition(), {0, -100}, "row's anchored position");

  // Reparenting that keeps the world pose keeps the corners; the anchored position follows.
  auto before = item->worldCorners();
  item->SetParent(ui.canvas->transform(), true);
  ExpectNear(Vector2(item->worldCorners()[0]), Vector2(before[0]), "lower-left kept");
  ExpectNear(Vector2(item->worldCorners()[2]), Vector2(before[2]), "upper-right kept");
  // The pivot stays at y 1260 while the anchor moves to the canvas top at 1920, hence -660. Both
  // parents are centred on x 540, so x stays 0.
  ExpectNear(item->anchoredPosition(), {0, -660}, "anchored to the canvas top now");
}

TEST(RectTransform, OffsetsAndAxisSizesEditTheStretchedRectangle) {
  UiScene ui;
  RectTransform* e = MakeRect(ui, "E", nullptr);
  e->SetAnchors({0, 0}, {1, 1});
  e->SetSizeDelta({0, 0});
  e->SetOffsetMin({10, 20});
  e->SetOffsetMax({-30, -40});
  ExpectNear(Vector2(e->worldCorners()[0]), {10, 20}, "lower-left");
  ExpectNear(Vector2(e->worldCorners()[2]), {1050, 1880}, "upper-right");
  // Setting one offset must not shift the other, so both are read back after both writes.
  ExpectNear(e->offsetMin(), {10, 20}, "offsetMin");
  ExpectNear(e->offsetMax(), {-30, -40}, "offsetMax");
  e->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
  EXPECT_FLOAT_EQ(e->rect().width, 500.f);
  // Only the named axis changes: the height is still 1920 - 20 - 40 = 1860.
  EXPECT_FLOAT_EQ(e->rect().height, 1860.f);
}

TEST(RectTransform, ScreenPointTestsHonourRotationAndScale) {
  UiScene ui;
  RectTransform* e = MakeRect(ui, "E", nullptr);
  e->SetSizeDelta({200, 200});  // centred at (540, 960)
  e->SetLocalEulerAngles({0, 0, 45});
  e->SetLocalScale({1.5f, 0.5f, 1});
  struct Probe {
    Vector2 screen;
    bool inside;
  };
  // Local x runs along (1, 1)/sqrt2 scaled 1.5, local y along (-1, 1)/sqrt2 scaled 0.5.
  const float d = 100.f * 1.5f / std::sqrt(2.f);
  // The thin axis reaches 100 * 0.5 = 50 pixels from the centre. Offset (60, 20) lies 40 / sqrt2,
  // about 28, across it and is inside; (80, 0) and (40, -40) both lie about 57 across it and are
  // outside.
  const Probe probes[] = {
      {{540, 960}, true},
      {{540 + d * 0.95f, 960 + d * 0.95f}, true},   // near the end of the long axis
      {{540 + d * 1.05f, 960 + d * 1.05f}, false},  // just past it
      {{540 + 60, 960 + 20}, true},                 // across the thin axis: 50 px either side
      {{540 + 80, 960}, false},
      {{540 + 40, 960 - 40}, false},
  };
  for (const auto& p : probes) {
    EXPECT_EQ(RectTransformUtility::RectangleContainsScreenPoint(e, p.screen), p.inside)
        << p.screen.x << "," << p.screen.y;
  }
  Vector2 local;
  ASSERT_TRUE(
      RectTransformUtility::ScreenPointToLocalPointInRectangle(e, {540 + d, 960 + d}, local));
  // The conversion undoes the scale as well as the turn: 150 pixels along the long axis is 100
  // local units from the pivot.
  ExpectNear(local, {100, 0}, "local point");

  // Seen edge-on or scaled flat, nothing is inside.
  e->SetLocalScale({0, 1, 1});
  // The probe is the element's own centre, the one point a collapsed rectangle still touches, so a
  // false here comes from the missing area and not from a miss.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(e, {540, 960}));
  e->SetLocalScale({1, 1, 0});  // a flat z scale changes nothing on screen
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(e, {540, 960}));
  e->SetLocalEulerAngles({0, 90, 0});
  // Turned 90 degrees about y, the width runs along the viewing direction and the rectangle
  // projects to a line.
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(e, {540, 960}));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, {540, 960}));
}
