#pragma once
// A player's hand for the scene tests: presses, moves and releases pushed into the engine's
// input like a finger's (or the mouse's primary button), one frame of the real loop each, and
// the centre of a UI element to aim a tap at. A mini-game's test world derives from it and adds
// where that game's player aims.

#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/math/math.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"

namespace testsupport {

class PlayerHand {
 public:
  static constexpr int64_t kFinger = 7;
  // Seconds a deliberate tap on a button follows the hand's last release by, at the least.
  static constexpr double kAimSeconds = 0.3;
  // The hand is the mouse's primary button, or a finger on a touch screen.
  bool useFinger = false;
  // The length of the frame each press, move or release runs: a test of a slower device sets
  // 1/30 s.
  static inline float frameSeconds = engine::TestWorld::kFrame;

  static engine::InputSystem& input() { return engine::InputSystem::Get(); }

  static engine::Vector2 CentreOf(const engine::GameObject* uiElement) {
    engine::Vector2 centre(0.f);
    for (const engine::Vector3& corner :
         static_cast<const engine::RectTransform*>(uiElement->transform())->worldCorners()) {
      centre += engine::Vector2(corner) * 0.25f;
    }
    return centre;
  }

  void Press(engine::Vector2 at) {
    if (useFinger) {
      input().PushFingerDown(kFinger, at);
    } else {
      input().PushPointerMove(at);
      input().PushPointerDown(0, at);
    }
    Step();
  }
  void MoveTo(engine::Vector2 at) {
    if (useFinger) {
      input().PushFingerMove(kFinger, at);
    } else {
      input().PushPointerMove(at);
    }
    Step();
  }
  void Release(engine::Vector2 at) {
    if (useFinger) {
      input().PushFingerUp(kFinger, at);
    } else {
      input().PushPointerUp(0, at);
    }
    Step();
    lastRelease_ = engine::Time::unscaledTime();
  }
  void Tap(engine::Vector2 at) {
    Press(at);
    Release(at);
  }
  // A deliberate tap on a button: a person lifts and aims again no sooner than a moment after
  // the last tap (the game drops the second tap of a double tap on a page, see InputGate).
  void TapUi(const engine::GameObject* element) {
    while (engine::Time::unscaledTime() - lastRelease_ < kAimSeconds) Step();
    Tap(CentreOf(element));
  }
  // Two taps as fast as a thumb makes them: the second one frame after the first.
  void DoubleTap(engine::Vector2 at) {
    Tap(at);
    Step();
    Tap(at);
  }

 protected:
  // One frame of the running engine, as a TestWorld steps it.
  static void Step() { engine::Engine::Get().RunFrame(frameSeconds); }

 private:
  double lastRelease_ = -1e9;
};

}  // namespace testsupport
