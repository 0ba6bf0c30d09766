#pragma once
// A coloured outline around the glyphs of the Text on the same object (drawn from the glyphs'
// distance field, so it costs no extra draw).

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Outline : public Component {
 public:
  Vector4 effectColor{0.f, 0.f, 0.f, 0.5f};
  // Thickness in canvas units (only x is used: outlines are even all round).
  Vector2 effectDistance{1.f, -1.f};
};

}  // namespace engine
