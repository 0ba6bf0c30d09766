// The pointer-over-UI flag the mini-games read: set at the start of each press from the event
// system, kept for the whole press, driven by the mouse and by real fingers through the real
// input system — and never reading a touch that is not there.

#include "minigames/common/is_onclick_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

using engine::Vector2;

namespace {

// A mini-game screen: one button in the lower left corner over an open play field.
class PressScene {
 public:
  static constexpr Vector2 kOnButton{150, 150};
  static constexpr Vector2 kOnField{540, 1200};

  PressScene() {
    engine::Canvas* canvas = engine::Canvas::CreateRoot("UICanvas");
    auto* button =
        engine::GameObject::Create<engine::RectTransform>("BtnReturn", canvas->transform());
    auto* rt = static_cast<engine::RectTransform*>(button->transform());
    rt->SetAnchors(Vector2(0.f), Vector2(0.f));
    rt->SetSizeDelta({200, 200});
    rt->SetAnchoredPosition(kOnButton);
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    flag = engine::GameObject::Create("ISOnclickUI")->AddComponent<ISOnclickUI>();
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) problems.emplace_back(line);
    });
  }
  ~PressScene() { engine::SetLogSink(nullptr); }

  engine::InputSystem& input() { return engine::InputSystem::Get(); }
  void MouseDown(Vector2 at) {
    input().PushPointerDown(0, at);
    world.Frame();
  }
  void MouseUp(Vector2 at) {
    input().PushPointerUp(0, at);
    world.Frame();
  }
  void MouseMove(Vector2 at) {
    input().PushPointerMove(at);
    world.Frame();
  }
  void FingerDown(int64_t finger, Vector2 at) {
    input().PushFingerDown(finger, at);
    world.Frame();
  }
  void FingerUp(int64_t finger, Vector2 at) {
    input().PushFingerUp(finger, at);
    world.Frame();
  }

  engine::TestWorld world;
  ISOnclickUI* flag = nullptr;
  std::vector<std::string> problems;  // warnings and errors logged
};

}  // namespace

TEST(ISOnclickUIFlag, AButtonPressHoldsTrueForTheWholePressAndAFieldPressSetsFalse) {
  ISOnclickUI::IsOverUI = true;  // left over from an earlier scene
  PressScene s;
  s.world.Frame();
  EXPECT_FALSE(ISOnclickUI::IsOverUI) << "false at creation";

  s.MouseDown(PressScene::kOnButton);
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  s.MouseMove(PressScene::kOnField);  // the finger slides off the button while held
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  s.MouseUp(PressScene::kOnField);
  s.world.Frames(3);
  EXPECT_TRUE(ISOnclickUI::IsOverUI) << "kept between presses";

  s.MouseDown(PressScene::kOnField);
  EXPECT_FALSE(ISOnclickUI::IsOverUI);
  s.MouseMove(PressScene::kOnButton);
  EXPECT_FALSE(ISOnclickUI::IsOverUI);
  s.MouseUp(PressScene::kOnButton);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
}

TEST(ISOnclickUIFlag, FollowsTheFirstFingerOnATouchScreen) {
  PressScene s;
  s.world.Frame();
  s.FingerDown(7, PressScene::kOnButton);
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  // A second finger on the field while the first still holds the button starts no new press.
  s.FingerDown(8, PressScene::kOnField);
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  s.FingerUp(7, PressScene::kOnButton);
  s.FingerUp(8, PressScene::kOnField);
  s.world.Frames(2);

  s.FingerDown(9, PressScene::kOnField);
  EXPECT_FALSE(ISOnclickUI::IsOverUI);
  s.FingerUp(9, PressScene::kOnField);
  s.FingerDown(9, PressScene::kOnButton);
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
}

TEST(ISOnclickUIFlag, FramesWithoutAnyTouchNeverReadTouchZero) {
  // Reading a touch that is not there logs an error in the input system: none may appear.
  PressScene s;
  s.world.Frames(30);
  s.MouseMove(PressScene::kOnButton);  // hovering is no press
  s.world.Frames(5);
  EXPECT_FALSE(ISOnclickUI::IsOverUI);
  s.MouseDown(PressScene::kOnButton);
  s.MouseUp(PressScene::kOnButton);
  s.world.Frames(30);  // the touch the mouse stood for is gone again
  EXPECT_TRUE(ISOnclickUI::IsOverUI);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
}

TEST(ISOnclickUIFlag, KeepsItsLastValueWhileNoneIsActive) {
  PressScene s;
  s.world.Frame();
  s.MouseDown(PressScene::kOnButton);
  s.MouseUp(PressScene::kOnButton);
  ASSERT_TRUE(ISOnclickUI::IsOverUI);

  s.flag->gameObject()->SetActive(false);
  s.MouseDown(PressScene::kOnField);
  s.MouseUp(PressScene::kOnField);
  EXPECT_TRUE(ISOnclickUI::IsOverUI);

  s.flag->gameObject()->SetActive(true);
  s.MouseDown(PressScene::kOnField);
  EXPECT_FALSE(ISOnclickUI::IsOverUI);
}
