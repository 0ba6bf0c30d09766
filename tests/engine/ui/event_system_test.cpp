// The event system: which element a press goes to, what counts as a click, the veto that lets a
// click fall through, and whether the pointer is over the UI — driven through the real input
// system and frame loop, as a player's finger would.

#include "engine/ui/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/text.h"
#include "ui_test_scene.h"

using engine::Button;
using engine::EventSystem;
using engine::Vector2;
using ::testing::ElementsAre;
using uitest::UiScene;

TEST(EventSystem, AClickOnOverlappingElementsGoesToTheTopmost) {
  struct Case {
    const char* name;
    // Builds two overlapping buttons A and B (both cover (500, 500)); returns nothing.
    std::function<void(UiScene&, int*, int*)> build;
    int clicksA, clicksB;
  };
  const Vector2 at(500, 500);
  const Case cases[] = {
      {"the later sibling is on top",
       [&](UiScene& ui, int* a, int* b) {
         ui.ButtonAt("A", at, {200, 200}, a);
         ui.ButtonAt("B", at + Vector2(50, 0), {200, 200}, b);
       },
       0, 1},
      {"a child is on top of its parent",
       [&](UiScene& ui, int* a, int* b) {
         Button* parent = ui.ButtonAt("A", at, {400, 400}, a);
         ui.ButtonAt("B", {200, 200}, {100, 100}, b, parent->transform());
       },
       0, 1},
      {"a later sibling is on top of an earlier sibling's child",
       [&](UiScene& ui, int* a, int* b) {
         auto* panel = ui.Box("Panel", at, {400, 400});
         ui.ButtonAt("A", {200, 200}, {100, 100}, a, panel->transform());
         ui.ButtonAt("B", at, {100, 100}, b);
       },
       0, 1},
      {"a canvas of higher sorting order is on top whatever the creation order",
       [&](UiScene& ui, int* a, int* b) {
         ui.canvas->SetSortingOrder(5);
         ui.ButtonAt("A", at, {200, 200}, a);
         auto* low = engine::Canvas::CreateRoot("Low", 1);
         ui.ButtonAt("B", at, {200, 200}, b, low->transform());
       },
       1, 0},
      {"an inactive top element takes nothing",
       [&](UiScene& ui, int* a, int* b) {
         ui.ButtonAt("A", at, {200, 200}, a);
         ui.ButtonAt("B", at, {200, 200}, b)->gameObject()->SetActive(false);
       },
       1, 0},
      {"an image that is no raycast target takes nothing",
       [&](UiScene& ui, int* a, int* b) {
         ui.ButtonAt("A", at, {200, 200}, a);
         ui.ButtonAt("B", at, {200, 200}, b)
             ->GetComponent<engine::Image>()
             ->SetRaycastTarget(false);
       },
       1, 0},
      {"a fully transparent image on top still blocks",
       [&](UiScene& ui, int* a, int* b) {
         ui.ButtonAt("A", at, {200, 200}, a);
         ui.Box("Mask", {540, 960}, {1080, 1920})->SetColor(engine::Color::Clear());
       },
       0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    int a = 0, b = 0;
    c.build(ui, &a, &b);
    ui.Tap(at);
    EXPECT_EQ(a, c.clicksA);
    EXPECT_EQ(b, c.clicksB);
  }
}

TEST(EventSystem, AClickNeedsThePressToBeginAndEndOnTheButton) {
  struct Case {
    const char* name;
    std::vector<Vector2> path;  // press at the first point, move through, release at the last
    int clicks;
  };
  const Vector2 on(300, 300), off(800, 800);
  const Case cases[] = {
      {"press and release on it", {on, on}, 1},
      {"slides off before the release", {on, off}, 0},
      {"slides off and back on", {on, off, on}, 1},
      {"pressed elsewhere, released on it", {off, on}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene ui;
    int clicks = 0;
    ui.ButtonAt("Btn", on, {200, 200}, &clicks);
    ui.Press(c.path.front());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) ui.MoveTo(c.path[i]);
    ui.Release(c.path.back());
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(EventSystem, EventsGoToTheNearestHandlerUpTheHierarchyInOrder) {
  UiScene ui;
  std::vector<std::string> log;
  auto* card = ui.Box("Card", {400, 400}, {300, 300});
  card->gameObject()->AddComponent<uitest::PointerLog>()->log = &log;
  // A label on the card, asked to take hits: the events bubble to the card.
  auto* label = ui.Box("Label", {150, 150}, {100, 40}, card->transform());
  label->SetRaycastTarget(true);
  ui.Press({400, 400});
  EXPECT_THAT(log, ElementsAre("Card:Down"));
  EXPECT_EQ(EventSystem::current()->pressedObject(0), card->gameObject());
  ui.Release({900, 900});  // released away from the card: its Up, no Click
  ui.Tap({400, 400});
  EXPECT_THAT(log, ElementsAre("Card:Down", "Card:Up", "Card:Down", "Card:Up", "Card:Click"));
  EXPECT_EQ(EventSystem::current()->pressedObject(0), nullptr);
}

namespace {
// Lets hits through inside a hole rectangle, as the tutorial mask does over its target.
class HoleFilter : public engine::Component, public engine::RaycastFilter {
 public:
  engine::Ref<engine::RectTransform> hole;
  bool IsRaycastLocationValid(Vector2 screenPoint) override {
    if (!hole) return true;  // no hole yet: the mask takes every hit
    return !engine::RectTransformUtility::RectangleContainsScreenPoint(hole, screenPoint);
  }
};
}  // namespace

TEST(EventSystem, AVetoLetsTheClickThroughToTheElementBeneath) {
  UiScene ui;
  int under = 0, elsewhere = 0;
  Button* target = ui.ButtonAt("Target", {300, 300}, {200, 100}, &under);
  ui.ButtonAt("Other", {800, 1500}, {200, 100}, &elsewhere);
  auto* mask = ui.Box("Mask", {540, 960}, {1080, 1920});
  mask->SetColor(engine::Color::Clear());
  auto* filter = mask->gameObject()->AddComponent<HoleFilter>();

  ui.Tap({300, 300});  // no hole yet: swallowed
  EXPECT_EQ(under, 0);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());

  filter->hole = static_cast<engine::RectTransform*>(target->transform());
  ui.Tap({300, 300});
  ui.Tap({800, 1500});  // outside the hole: still swallowed
  EXPECT_EQ(under, 1);
  EXPECT_EQ(elsewhere, 0);
  EXPECT_EQ(EventSystem::current()->RaycastTop({300, 300}), target->gameObject());

  // A filter vetoes hits on its object's children too; disabled, it vetoes nothing.
  auto* child = ui.Box("Child", {540, 960}, {1080, 1920}, mask->transform());
  EXPECT_EQ(EventSystem::current()->RaycastTop({300, 300}), target->gameObject());
  filter->SetEnabled(false);
  EXPECT_EQ(EventSystem::current()->RaycastTop({300, 300}), child->gameObject());
}

namespace {
// Reads the event system the way the game's "press began on the UI" flag does: when a press
// begins, asks whether the first touch's pointer is over the UI. Never indexes a missing touch.
class PressProbe : public engine::Component {
 public:
  std::vector<bool> overAtPress;
  void Update() override {
    bool began = engine::Input::GetMouseButtonDown(0) ||
                 (engine::Input::touchCount() > 0 &&
                  engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
    if (!began) return;
    int finger = engine::Input::GetTouch(0).fingerId;
    overAtPress.push_back(EventSystem::current()->IsPointerOverGameObject(finger));
  }
};
}  // namespace

TEST(EventSystem, IsPointerOverGameObjectFollowsThePress) {
  UiScene ui;
  ui.ButtonAt("Btn", {300, 300}, {200, 200}, nullptr);
  auto* probe = ui.world.Create("Probe")->AddComponent<PressProbe>();
  auto* es = EventSystem::current();

  ui.Press({300, 300});
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  ui.MoveTo({900, 900});  // the press stays on the button, the pointer does not
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  ui.Release({900, 900});
  ui.world.Frame();
  EXPECT_FALSE(es->IsPointerOverGameObject(0));  // no touch 0 any more

  ui.Press({900, 900});
  ui.Release({900, 900});
  ui.Press({310, 290});
  EXPECT_THAT(probe->overAtPress, ElementsAre(true, false, true));
  EXPECT_TRUE(es->IsPointerOverGameObject());  // the mouse pointer itself
}

TEST(EventSystem, AHoveringPointerSeesWhatIsUnderItWhenAsked) {
  // A pointer that only hovers is looked up when asked: the answer still follows the pointer's
  // moves and an element that moves, hides or shows under a pointer standing still.
  UiScene ui;
  auto* button = ui.ButtonAt("Btn", {300, 300}, {200, 200}, nullptr);
  auto* es = EventSystem::current();
  ui.MoveTo({300, 300});
  EXPECT_TRUE(es->IsPointerOverGameObject());
  EXPECT_EQ(es->pointerOverObject(EventSystem::kMousePointerId), button->gameObject());
  ui.MoveTo({900, 900});
  EXPECT_FALSE(es->IsPointerOverGameObject());
  engine::RectTransform::Of(button->transform())->SetAnchoredPosition({900, 900});
  ui.world.Frame();
  EXPECT_TRUE(es->IsPointerOverGameObject()) << "the button came under the still pointer";
  button->gameObject()->SetActive(false);
  ui.world.Frame();
  EXPECT_FALSE(es->IsPointerOverGameObject()) << "the button hid under it";
}

TEST(EventSystem, OnATouchScreenEachFingerIsItsOwnPointer) {
  UiScene ui;
  int left = 0, right = 0;
  ui.ButtonAt("Left", {200, 300}, {200, 200}, &left);
  ui.ButtonAt("Right", {800, 300}, {200, 200}, &right);
  auto& input = ui.input();
  input.PushFingerDown(100, {200, 300});
  input.PushFingerDown(200, {540, 1500});
  ui.world.Frame();
  auto* es = EventSystem::current();
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject(1));
  input.PushFingerMove(200, {800, 300});  // finger 1 slides onto Right: pressed elsewhere, no click
  ui.world.Frame();
  EXPECT_TRUE(es->IsPointerOverGameObject(1));
  input.PushFingerUp(100, {200, 300});
  input.PushFingerUp(200, {800, 300});
  ui.world.Frame();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 0);
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject());  // the mouse plays no part on a touch screen

  input.PushFingerDown(300, {800, 300});
  input.PushFingerCancel(300);  // a canceled touch clicks nothing
  ui.world.Frames(2);
  EXPECT_EQ(right, 0);
}

TEST(EventSystem, PressingAControlSelectsItAndPressingElsewhereClearsTheSelection) {
  UiScene ui;
  Button* btn = ui.ButtonAt("Btn", {300, 300}, {200, 200}, nullptr);
  auto* es = EventSystem::current();
  ui.Tap({300, 300});
  EXPECT_EQ(es->currentSelectedGameObject(), btn->gameObject());
  ui.Tap({900, 900});
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  es->SetSelectedGameObject(btn->gameObject());
  EXPECT_EQ(es->currentSelectedGameObject(), btn->gameObject());
  engine::DestroyImmediate(btn->gameObject());
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
}

TEST(EventSystem, AHandlerMayDestroyWhatItWasPressedOn) {
  UiScene ui;
  int clicks = 0;
  Button* btn = ui.ButtonAt("Btn", {300, 300}, {200, 200}, &clicks);
  btn->onClick.AddListener([btn] { engine::DestroyImmediate(btn->gameObject()); });
  ui.Tap({300, 300});
  EXPECT_EQ(clicks, 1);
  ui.Tap({300, 300});  // nothing there any more
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}
