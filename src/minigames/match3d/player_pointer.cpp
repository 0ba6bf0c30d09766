/*
 * Answers each question from the engine's input state of the current frame and keeps nothing
 * between calls. The press queries accept either the mouse button or the first touch, while the
 * position takes the touch whenever there is one.
 */
#include "minigames/match3d/player_pointer.h"

#include <initializer_list>

#include "engine/input/input.h"

namespace Match3D {

namespace {

using engine::Input;
using engine::TouchPhase;

// The first finger's phase, or nothing when no finger is on the screen.
bool FirstTouchIn(std::initializer_list<TouchPhase> phases) {
  if (Input::touchCount() == 0) return false;
  const TouchPhase phase = Input::GetTouch(0).phase;
  for (TouchPhase p : phases) {
    if (p == phase) return true;
  }
  return false;
}

}  // namespace

bool PlayerPointer::WentDown() {
  return Input::GetMouseButtonDown(0) || FirstTouchIn({TouchPhase::Began});
}

bool PlayerPointer::IsHeld() {
  // Began counts as held, so a touch is picked and dragged in one frame.
  return Input::GetMouseButton(0) ||
         FirstTouchIn({TouchPhase::Began, TouchPhase::Moved, TouchPhase::Stationary});
}

bool PlayerPointer::WentUp() {
  return Input::GetMouseButtonUp(0) || FirstTouchIn({TouchPhase::Ended, TouchPhase::Canceled});
}

engine::Vector3 PlayerPointer::Position() {
  if (Input::touchCount() > 0) {
    const engine::Vector2 p = Input::GetTouch(0).position;
    return {p.x, p.y, 0.f};
  }
  return Input::mousePosition();
}

}  // namespace Match3D
