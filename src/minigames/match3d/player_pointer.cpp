/*
 * Forwards each query to the shared input gate and keeps no state; the position gains a zero z to
 * serve as a screen point.
 */
#include "minigames/match3d/player_pointer.h"

#include "minigames/common/input_gate.h"

namespace Match3D {

bool PlayerPointer::WentDown() { return minigames::InputGate::Down(); }

bool PlayerPointer::IsHeld() { return minigames::InputGate::Held(); }

bool PlayerPointer::WentUp() { return minigames::InputGate::Up(); }

engine::Vector3 PlayerPointer::Position() {
  const engine::Vector2 p = minigames::InputGate::Position();
  return {p.x, p.y, 0.f};
}

}  // namespace Match3D
