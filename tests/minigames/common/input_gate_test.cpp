// The input gate every mini-game reads the pointer through, and the once-guard of the panels'
// buttons: a touch steers only in the phase and on the layer it began in, the second tap of a
// double tap that closed a page reaches nothing, and a page's button acts once per showing.

#include "minigames/common/input_gate.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "minigames/common/page_guard.h"
#include "support/player_hand.h"

using engine::Vector2;
using minigames::InputGate;
using minigames::PageGuard;

namespace {

// A mini-game screen: a panel button in the lower left, a drag area marked as play field in the
// lower right, and the open field above; the hand is the mouse or a finger.
class GateScene : public testsupport::PlayerHand {
 public:
  static constexpr Vector2 kOnButton{150, 150};
  static constexpr Vector2 kOnDragArea{900, 150};
  static constexpr Vector2 kOnField{540, 1200};

  explicit GateScene(bool finger) {
    useFinger = finger;
    canvas = engine::Canvas::CreateRoot("UICanvas");
    button = Element("BtnReturn", kOnButton)->AddComponent<engine::Button>();
    Element("TouchArea", kOnDragArea)->AddComponent<minigames::PlayField>();
    InputGate::Get();
    world.Frame();
  }

  engine::GameObject* Element(const char* name, Vector2 at) {
    auto* object = engine::GameObject::Create<engine::RectTransform>(name, canvas->transform());
    auto* rt = static_cast<engine::RectTransform*>(object->transform());
    rt->SetAnchors(Vector2(0.f), Vector2(0.f));
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition(at);
    object->AddComponent<engine::Image>();
    return object;
  }

  engine::TestWorld world;
  engine::Canvas* canvas = nullptr;
  engine::Button* button = nullptr;
};

class InputGateTest : public ::testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(MouseAndFinger, InputGateTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Finger" : "Mouse"; });

TEST_P(InputGateTest, APressOnTheFieldSteersAndOneOnThePanelDoesNotUntilPutDownAgain) {
  GateScene s(GetParam());
  s.Press(GateScene::kOnField);
  EXPECT_TRUE(InputGate::Down());
  EXPECT_TRUE(InputGate::Held());
  engine::Touch touch;
  ASSERT_TRUE(InputGate::FirstTouch(touch));
  EXPECT_EQ(touch.position, GateScene::kOnField);
  s.Release(GateScene::kOnField);
  EXPECT_TRUE(InputGate::Up());
  EXPECT_FALSE(InputGate::Held());

  // Begun on the button and slid onto the field: never the game's.
  s.Press(GateScene::kOnButton);
  EXPECT_FALSE(InputGate::Down());
  s.MoveTo(GateScene::kOnField);
  EXPECT_FALSE(InputGate::Held());
  EXPECT_FALSE(InputGate::FirstTouch(touch));
  s.Release(GateScene::kOnField);
  EXPECT_FALSE(InputGate::Up());

  // The drag area is part of the field.
  s.Press(GateScene::kOnDragArea);
  EXPECT_TRUE(InputGate::Down());
  s.Release(GateScene::kOnDragArea);
}

TEST_P(InputGateTest, ATouchHeldThroughAChangeOfPhaseWaitsToBeLiftedAndPutDownAgain) {
  GateScene s(GetParam());
  s.Press(GateScene::kOnField);
  InputGate::NewPhase();  // "GO!" under the thumb
  s.MoveTo(GateScene::kOnField + Vector2(-10.f, 0.f));
  EXPECT_FALSE(InputGate::Held());
  engine::Touch touch;
  EXPECT_FALSE(InputGate::FirstTouch(touch)) << "the slide must not steer";
  s.Release(GateScene::kOnField);
  EXPECT_FALSE(InputGate::Up());
  s.Press(GateScene::kOnField);
  EXPECT_TRUE(InputGate::Down());
  EXPECT_TRUE(InputGate::FirstTouch(touch));
}

TEST_P(InputGateTest, ATouchRightAfterAPageClosedIsDroppedAndALaterOneCounts) {
  GateScene s(GetParam());
  InputGate::PageClosed();
  s.world.Frames(3);  // the thumb comes down again 0.05 s later
  s.Press(GateScene::kOnField);
  EXPECT_FALSE(InputGate::Down());
  EXPECT_TRUE(InputGate::PressDropped());
  s.Release(GateScene::kOnField);
  EXPECT_FALSE(InputGate::Held());

  s.world.Frames(static_cast<int>(InputGate::kAfterPageSeconds / engine::TestWorld::kFrame) + 1);
  s.Press(GateScene::kOnField);
  EXPECT_TRUE(InputGate::Down());
  EXPECT_FALSE(InputGate::PressDropped());
}

TEST_P(InputGateTest, APagesButtonsActOncePerShowingAndNotForTheSecondTapOfAPageBefore) {
  GateScene s(GetParam());
  // Two pages in one spot: "No thanks" closes its page and shows the one with "Take" under it.
  engine::GameObject* offer = s.Element("OfferPage", GateScene::kOnField);
  engine::GameObject* settle = s.Element("SettlementPage", GateScene::kOnField);
  settle->SetActive(false);
  int declined = 0;
  int taken = 0;
  PageGuard::On(offer)->Wire(offer->AddComponent<engine::Button>(), [&] {
    ++declined;
    offer->SetActive(false);
    settle->SetActive(true);
  });
  PageGuard::On(settle)->Wire(settle->AddComponent<engine::Button>(), [&] { ++taken; });

  s.DoubleTap(GateScene::kOnField);
  EXPECT_EQ(declined, 1);
  EXPECT_EQ(taken, 0) << "the second tap belongs to the page that closed";
  s.TapUi(settle);
  s.TapUi(settle);
  EXPECT_EQ(taken, 1) << "once per showing";
  settle->SetActive(false);
  settle->SetActive(true);
  s.TapUi(settle);
  EXPECT_EQ(taken, 2) << "shown again, it acts again";
}

}  // namespace
