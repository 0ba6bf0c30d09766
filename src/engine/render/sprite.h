#pragma once
// A sprite: a texture region with nine-slice borders and its size in canvas units.

#include <string>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
  TexturePtr texture;
  // Texture region: min (xy) and max (zw) in 0..1, origin bottom-left.
  Vector4 uv{0.f, 0.f, 1.f, 1.f};
  // Nine-slice borders in texture pixels: left, bottom, right, top. All zero: stretched whole.
  Vector4 border{0.f};
  // Texture pixels per canvas unit (borders keep this size when the image stretches).
  float pixelsPerUnit = 1.f;
  // Rendered from a prefab by the renderer before its first use (car icons).
  std::string thumbnailOf;

  bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
