#pragma once
// The player's pointer as the match game reads it, through the kit's input gate: a press on the
// panel, or one held over from before the game began, is not the game's.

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
