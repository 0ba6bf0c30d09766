#pragma once
// Colours of UI graphics: RGBA in [0, 1] held in a Vector4 (x r, y g, z b, w alpha), the same
// form the renderer's materials use, so tweens and the renderer read them without conversion.

#include "engine/math/math.h"

namespace engine {

struct Color {
  static constexpr Vector4 White() { return Vector4(1.f, 1.f, 1.f, 1.f); }
  static constexpr Vector4 Black() { return Vector4(0.f, 0.f, 0.f, 1.f); }
  static constexpr Vector4 Clear() { return Vector4(0.f, 0.f, 0.f, 0.f); }
  static constexpr Vector4 Red() { return Vector4(1.f, 0.f, 0.f, 1.f); }
  static constexpr Vector4 Green() { return Vector4(0.f, 1.f, 0.f, 1.f); }
  static constexpr Vector4 Blue() { return Vector4(0.f, 0.f, 1.f, 1.f); }
  static constexpr Vector4 Yellow() { return Vector4(1.f, 0.92156863f, 0.015686275f, 1.f); }
  static constexpr Vector4 Gray() { return Vector4(0.5f, 0.5f, 0.5f, 1.f); }
  // From 0-255 channels, as design values are often written.
  static constexpr Vector4 Rgba255(int r, int g, int b, int a = 255) {
    return Vector4(r / 255.f, g / 255.f, b / 255.f, a / 255.f);
  }
};

}  // namespace engine
