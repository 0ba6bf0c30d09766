#pragma once
// Paints procedural sprites on the CPU: anti-aliased shapes given by signed distance functions
// (negative inside, in pixels), layered with "over" blending into premultiplied RGBA. Icons are
// unions of a few primitives drawn with a dark outline under a coloured fill.

#include <functional>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class SpritePainter {
 public:
  using Sdf = std::function<float(Vector2)>;

  SpritePainter(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Covers the shape grown by `expand` pixels with a colour (straight alpha).
  void Fill(const Sdf& shape, const Vector4& color, float expand = 0.f);
  // Fill with a vertical gradient from `bottom` (y = y0) to `top` (y = y1).
  void FillGradient(const Sdf& shape, const Vector4& bottom, const Vector4& top, float y0, float y1,
                    float expand = 0.f);
  // An outline of `outline` pixels in `outlineColor`, then the fill on top.
  void FillOutlined(const Sdf& shape, const Vector4& color, const Vector4& outlineColor, float outline);
  // Soft-edged fill: coverage falls off over `softness` pixels outside the shape (shadows, glows).
  void FillSoft(const Sdf& shape, const Vector4& color, float softness);

  // Multiplies opacity by a radial fade: 1 inside r0, 0 beyond r1.
  void FadeRadial(Vector2 center, float r0, float r1);

  // The painting as a premultiplied RGBA texture (rows bottom-up).
  TexturePtr ToTexture(bool mipmaps = true) const;
  // Premultiplied pixel at (x, y).
  Vector4 Pixel(int x, int y) const;

  // Primitives (pixel coordinates, origin bottom-left).
  static Sdf Circle(Vector2 c, float r);
  static Sdf Ellipse(Vector2 c, Vector2 radii);
  static Sdf RoundBox(Vector2 min, Vector2 max, float radius);
  static Sdf Segment(Vector2 a, Vector2 b, float halfThickness);
  static Sdf Polygon(std::vector<Vector2> points);
  // A ring of thickness `t` centred on radius r.
  static Sdf Ring(Vector2 c, float r, float t);
  // The part of a disc between two angles (degrees, counter-clockwise from +x).
  static Sdf Pie(Vector2 c, float r, float fromDeg, float toDeg);
  static Sdf Star(Vector2 c, float outer, float inner, int points, float rotationDeg = 90.f);
  static Sdf Union(Sdf a, Sdf b);
  static Sdf Subtract(Sdf a, Sdf b);
  static Sdf Intersect(Sdf a, Sdf b);

 private:
  void Blend(int x, int y, const Vector4& color, float coverage);
  template <typename ColorAt>
  void Paint(const Sdf& shape, float expand, ColorAt&& colorAt);
  int width_, height_;
  std::vector<Vector4> pixels_;  // premultiplied
};

}  // namespace engine
