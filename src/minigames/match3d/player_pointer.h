#pragma once
// The player's one pointer as the match game reads it: the primary mouse button, or else the
// first finger on a touch screen (where the mouse state stays idle).

#include "engine/math/math.h"

namespace Match3D {

class PlayerPointer {
 public:
  // The press began in this frame.
  static bool WentDown();
  // The press lasts in this frame (the frame it began included).
  static bool IsHeld();
  // The press ended (or was cancelled) in this frame.
  static bool WentUp();
  // Screen pixels, origin bottom-left, z = 0.
  static engine::Vector3 Position();
};

}  // namespace Match3D
