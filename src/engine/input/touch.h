#pragma once
// One finger on the screen as the game reads it in a frame.

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  // Small and stable for the life of the touch: the lowest id free when the finger went down.
  int fingerId = -1;
  // Screen pixels, origin bottom-left.
  Vector2 position{0.f};
  // Movement since the previous frame (zero in the frame the touch began).
  Vector2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
