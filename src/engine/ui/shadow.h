#pragma once
// A drop shadow of the Image or Text on the same object: the same shape drawn first, offset by
// effectDistance (canvas units) in effectColor.

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Shadow : public Component {
 public:
  Vector4 effectColor{0.f, 0.f, 0.f, 0.5f};
  Vector2 effectDistance{1.f, -1.f};
};

}  // namespace engine
