// The input state the game reads: per-frame button flags, the mouse standing in for touch 0,
// real touches, keys, the screen size and input sources, all through the real frame loop.

#include "engine/input/input_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_source.h"
#include "engine/input/screen.h"
#include "engine/testing/test_world.h"

using engine::Input;
using engine::InputSystem;
using engine::KeyCode;
using engine::TestWorld;
using engine::TouchPhase;
using engine::Vector2;

namespace {

// Collects error lines for the test's lifetime.
struct ErrorCapture {
  std::vector<std::string> lines;
  ErrorCapture() {
    engine::SetLogSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Info) lines.emplace_back(line);
    });
  }
  ~ErrorCapture() { engine::SetLogSink(nullptr); }
};

struct PointerFrame {
  const char* action;  // "down", "up", "move", "downup" or "" (nothing this frame)
  Vector2 at;
  bool down, held, up;
  int touches;
  TouchPhase phase;  // of touch 0 when there is one
  Vector2 delta;
};

}  // namespace

TEST(InputSystem, MouseButtonFlagsAndTouchZeroFollowThePrimaryButtonFrameByFrame) {
  const PointerFrame frames[] = {
      {"", {0, 0}, false, false, false, 0, TouchPhase::Began, {0, 0}},
      {"down", {100, 200}, true, true, false, 1, TouchPhase::Began, {0, 0}},
      {"", {100, 200}, false, true, false, 1, TouchPhase::Stationary, {0, 0}},
      {"move", {130, 240}, false, true, false, 1, TouchPhase::Moved, {30, 40}},
      {"", {130, 240}, false, true, false, 1, TouchPhase::Stationary, {0, 0}},
      {"up", {150, 240}, false, false, true, 1, TouchPhase::Ended, {20, 0}},
      {"", {150, 240}, false, false, false, 0, TouchPhase::Began, {0, 0}},
      // A press and release inside one frame: the game still sees the Began, the end comes next.
      {"downup", {10, 20}, true, false, true, 1, TouchPhase::Began, {0, 0}},
      {"", {10, 20}, false, false, false, 1, TouchPhase::Ended, {0, 0}},
      {"", {10, 20}, false, false, false, 0, TouchPhase::Began, {0, 0}},
  };
  TestWorld world;
  auto& input = InputSystem::Get();
  int n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE("frame " + std::to_string(n++) + " '" + f.action + "'");
    std::string a = f.action;
    if (a == "down") input.PushPointerDown(0, f.at);
    if (a == "move") input.PushPointerMove(f.at);
    if (a == "up") input.PushPointerUp(0, f.at);
    if (a == "downup") {
      input.PushPointerDown(0, f.at);
      input.PushPointerUp(0, f.at);
    }
    world.Frame();
    EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
    EXPECT_EQ(Input::GetMouseButton(0), f.held);
    EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
    EXPECT_EQ(Input::mousePosition(), engine::Vector3(f.at, 0.f));
    ASSERT_EQ(Input::touchCount(), f.touches);
    if (f.touches > 0) {
      auto t = Input::GetTouch(0);
      EXPECT_EQ(t.fingerId, 0);
      EXPECT_EQ(t.phase, f.phase);
      EXPECT_EQ(t.position, f.at);
      EXPECT_EQ(t.deltaPosition, f.delta);
    }
  }
  EXPECT_FALSE(Input::touchSupported());
}

TEST(InputSystem, OtherButtonsHaveFlagsButNoTouchAndBadButtonsReadFalse) {
  TestWorld world;
  auto& input = InputSystem::Get();
  input.PushPointerDown(1, {5, 5});
  input.PushPointerDown(7, {5, 5});  // no such button: ignored
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButton(-1));
}

TEST(InputSystem, FingersGetTheLowestFreeIdAndTakeOverFromTheMouse) {
  TestWorld world;
  auto& input = InputSystem::Get();
  input.PushPointerDown(0, {1, 1});
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 1);  // the mouse's stand-in touch

  // The first finger event: a touch screen. The mouse's touch is canceled.
  input.PushFingerDown(9001, {100, 100});
  input.PushFingerDown(-42, {300, 300});
  world.Frame();
  EXPECT_TRUE(Input::touchSupported());
  ASSERT_EQ(Input::touchCount(), 3);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);  // id 0 is still held by the canceled touch
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);

  input.PushFingerUp(9001, {110, 100});
  input.PushFingerMove(-42, {300, 250});
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vector2(0, -50));

  input.PushFingerDown(7, {500, 500});
  input.PushPointerUp(0, {1, 1});  // the mouse no longer makes touches
  world.Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // the lowest free id again
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

  input.PushFingerCancel(-42);
  input.PushFingerMove(12345, {0, 0});  // a finger never seen going down: ignored
  world.Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  world.Frame();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST(InputSystem, ATouchThatIsNotThereIsALogLineAndAnEmptyTouch) {
  TestWorld world;
  ErrorCapture errors;
  world.Frame();
  auto t = Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_EQ(t.phase, TouchPhase::Canceled);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("touch 0"), std::string::npos);
}

TEST(InputSystem, TheBackKeyIsDownForOneFrameAndHeldUntilReleased) {
  TestWorld world;
  auto& input = InputSystem::Get();
  input.PushKeyDown(KeyCode::Escape);
  input.PushKeyDown(KeyCode::Escape);  // a key repeat is no new press
  world.Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  world.Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  input.PushKeyUp(KeyCode::Escape);
  world.Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(engine::KeyCodeFromName("escape"), KeyCode::Escape);
  EXPECT_FALSE(engine::KeyCodeFromName("Esc").has_value());
}

TEST(InputSystem, ReleaseAllLetsGoOfButtonsTouchesAndKeys) {
  TestWorld world;
  auto& input = InputSystem::Get();
  input.PushPointerDown(0, {50, 60});
  input.PushKeyDown(KeyCode::Space);
  world.Frame();
  input.PushReleaseAll();
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  world.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputSystem, TheScreenDefaultsToTheReferenceCanvasAndRefusesEmptySizes) {
  TestWorld world;
  ErrorCapture errors;
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::Screen::height(), 1920);
  InputSystem::Get().SetScreenSize(720, 1280);
  InputSystem::Get().SetScreenSize(0, 1280);
  EXPECT_EQ(engine::Screen::width(), 720);
  EXPECT_EQ(engine::Screen::height(), 1280);
  EXPECT_EQ(errors.lines.size(), 1u);
}

namespace {
// Feeds one scripted event per poll, as a platform's event pump would.
class ScriptedSource : public engine::InputSource {
 public:
  std::vector<Vector2> presses;
  int polls = 0;
  void Poll(InputSystem& input) override {
    if (polls < static_cast<int>(presses.size())) input.PushPointerDown(0, presses[polls]);
    ++polls;
  }
};
}  // namespace

TEST(InputSystem, SourcesArePolledAtTheStartOfEachFrameWhileTheyLive) {
  TestWorld world;
  auto source = std::make_shared<ScriptedSource>();
  source->presses = {{10, 10}};
  InputSystem::Get().AddSource(source);
  world.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));  // applied in the frame it was polled
  world.Frame();
  EXPECT_EQ(source->polls, 2);
  std::weak_ptr<ScriptedSource> gone = source;
  source.reset();
  world.Frame();  // dropped, no crash
  EXPECT_TRUE(gone.expired());
}
