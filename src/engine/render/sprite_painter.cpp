/*
 * Paints shapes into a float RGBA canvas, where each call blends over what earlier calls left. A
 * shape is a function from a point to a signed distance; the fills sample it at pixel centres,
 * turn the distance into coverage and pass that to Blend. Shapes combine through min and max into
 * new shapes, so a whole icon part can be filled or outlined as one. ToTexture copies the canvas
 * into bytes at the end.
 */
#include "engine/render/sprite_painter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A ramp one pixel wide centred on the edge: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float Coverage(float d) { return std::clamp(0.5f - d, 0.f, 1.f); }
}  // namespace

SpritePainter::SpritePainter(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, Vector4(0.f)) {}

// Takes straight alpha and stores premultiplied: half-transparent white over opaque black gives
// (0.5, 0.5, 0.5, 1). There is no bounds check, so x and y must lie inside the canvas.
void SpritePainter::Blend(int x, int y, const Vector4& c, float coverage) {
  float a = std::clamp(c.w * coverage, 0.f, 1.f);
  if (a <= 0.f) return;
  Vector4& d = pixels_[static_cast<size_t>(y) * width_ + x];
  d = Vector4(Vector3(c) * a, a) + d * (1.f - a);
}

// Shapes are signed distances that never shrink faster than the distance to the edge, so an
// 8 x 8 tile whose centre lies further out than the tile's half diagonal cannot be touched, and
// one whose centre lies that far inside is fully covered: only tiles on an edge are sampled per
// pixel. Painting a 128 x 128 icon costs a fraction of evaluating every pixel.
template <typename ColorAt>
void SpritePainter::Paint(const Sdf& shape, float expand, ColorAt&& colorAt) {
  constexpr int kTile = 8;
  constexpr float kHalfDiagonal = kTile * 0.7072f;
  for (int ty = 0; ty < height_; ty += kTile) {
    for (int tx = 0; tx < width_; tx += kTile) {
      const float dc = shape(Vector2(tx + kTile * 0.5f, ty + kTile * 0.5f)) - expand;
      // The extra half pixel is the outer half of the coverage ramp; without it, faint edge pixels
      // at a tile's corner would be dropped.
      if (dc > kHalfDiagonal + 0.5f) continue;
      const bool full = dc < -kHalfDiagonal - 0.5f;
      for (int y = ty; y < std::min(ty + kTile, height_); ++y) {
        for (int x = tx; x < std::min(tx + kTile, width_); ++x) {
          const float d = full ? -1.f : shape(Vector2(x + 0.5f, y + 0.5f)) - expand;
          if (d < 0.5f) Blend(x, y, colorAt(y), Coverage(d));
        }
      }
    }
  }
}

void SpritePainter::Fill(const Sdf& shape, const Vector4& color, float expand) {
  Paint(shape, expand, [&](int) { return color; });
}

void SpritePainter::FillGradient(const Sdf& shape, const Vector4& bottom, const Vector4& top,
                                 float y0, float y1, float expand) {
  // Sampled at the row's centre. Equal y0 and y1 would divide by zero, so they give the bottom
  // colour throughout.
  Paint(shape, expand, [&](int y) {
    float t = y1 != y0 ? std::clamp((y + 0.5f - y0) / (y1 - y0), 0.f, 1.f) : 0.f;
    return glm::mix(bottom, top, t);
  });
}

void SpritePainter::FillOutlined(const Sdf& shape, const Vector4& color, const Vector4& outlineColor,
                                 float outline) {
  // The grown shape goes first and the fill covers its inside, leaving only the rim. The outline
  // lies outside the shape, so a drawing needs that much margin to the canvas edge.
  Fill(shape, outlineColor, outline);
  Fill(shape, color);
}

// Smoothstep falloff: full at the edge, half at softness / 2, nothing at softness. It visits every
// pixel, as the falloff reaches past the margin that Paint's tile test allows for.
void SpritePainter::FillSoft(const Sdf& shape, const Vector4& color, float softness) {
  softness = std::max(softness, 1e-3f);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float d = shape(Vector2(x + 0.5f, y + 0.5f));
      float t = std::clamp(1.f - d / softness, 0.f, 1.f);
      if (t > 0.f) Blend(x, y, color, t * t * (3.f - 2.f * t));
    }
  }
}

void SpritePainter::FadeRadial(Vector2 center, float r0, float r1) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      float r = glm::length(Vector2(x + 0.5f, y + 0.5f) - center);
      float t = std::clamp((r1 - r) / std::max(r1 - r0, 1e-3f), 0.f, 1.f);
      // All four channels are scaled because the pixels are premultiplied; scaling alpha alone
      // would leave the colour too bright.
      pixels_[static_cast<size_t>(y) * width_ + x] *= t;
    }
  }
}

TexturePtr SpritePainter::ToTexture(bool mipmaps) const {
  auto t = std::make_shared<Texture>(width_, height_);
  // Each channel rounded to a byte the way Texture::SetPixel does, without its per-pixel checks.
  auto q = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  uint8_t* out = t->pixels().data();
  for (const Vector4& p : pixels_) {
    *out++ = q(p.x);
    *out++ = q(p.y);
    *out++ = q(p.z);
    *out++ = q(p.w);
  }
  t->mipmaps = mipmaps;
  return t;
}

Vector4 SpritePainter::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vector4(0.f);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

SpritePainter::Sdf SpritePainter::Circle(Vector2 c, float r) {
  return [c, r](Vector2 p) { return glm::length(p - c) - r; };
}

SpritePainter::Sdf SpritePainter::Ellipse(Vector2 c, Vector2 radii) {
  // A scaled circle: exact enough for the mild ellipses icons use.
  float k = std::min(radii.x, radii.y);
  // Scaling by the smaller radius keeps the slope at 1 or less, as Paint's tile test needs. Along
  // the longer axis the distance comes out too small: with radii 9 and 16, a point 16 pixels past
  // the tip reads 9.
  return [c, radii, k](Vector2 p) { return (glm::length((p - c) / radii) - 1.f) * k; };
}

SpritePainter::Sdf SpritePainter::RoundBox(Vector2 lo, Vector2 hi, float radius) {
  Vector2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  // A radius above half the shorter side is cut to it, which gives fully round ends.
  radius = std::min(radius, std::min(h.x, h.y));
  return [c, h, radius](Vector2 p) {
    Vector2 q = glm::abs(p - c) - h + Vector2(radius);
    return glm::length(glm::max(q, Vector2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
  };
}

SpritePainter::Sdf SpritePainter::Segment(Vector2 a, Vector2 b, float halfThickness) {
  return [a, b, halfThickness](Vector2 p) {
    Vector2 pa = p - a, ba = b - a;
    // Position of the nearest point along the segment, held to its ends so they come out round.
    // The floor on the divisor turns a segment of equal ends into a disc.
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - halfThickness;
  };
}

// Needs at least one point. Concave outlines and either winding work, because the sign comes from
// counting edge crossings. Distances stay squared until the single square root at the end.
SpritePainter::Sdf SpritePainter::Polygon(std::vector<Vector2> v) {
  return [v = std::move(v)](Vector2 p) {
    const size_t n = v.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
      Vector2 e = v[j] - v[i], w = p - v[i];
      Vector2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.f, 1.f);
      d = std::min(d, glm::dot(b, b));
      bool c0 = p.y >= v[i].y, c1 = p.y < v[j].y, c2 = e.x * w.y > e.y * w.x;
      // Flips the sign for each edge crossed on one side of the point. One comparison includes
      // equality and the other does not, so a vertex shared by two edges is not counted twice.
      if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

SpritePainter::Sdf SpritePainter::Ring(Vector2 c, float r, float t) {
  return [c, r, t](Vector2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; };
}

SpritePainter::Sdf SpritePainter::Pie(Vector2 c, float r, float fromDeg, float toDeg) {
  // Disc intersected with the wedge; the wedge's distance is the distance to its two edges.
  float a0 = fromDeg * kPi / 180.f, a1 = toDeg * kPi / 180.f;
  Vector2 e0(std::cos(a0), std::sin(a0)), e1(std::cos(a1), std::sin(a1));
  float span = a1 - a0;
  // The angle is measured from the first edge and wrapped to 0..360 degrees. For a pie from 315 to
  // 360, a point at -10 degrees becomes 35, within the span of 45, so it is inside.
  return [c, r, e0, e1, a0, span](Vector2 p) {
    Vector2 q = p - c;
    float disc = glm::length(q) - r;
    float ang = std::atan2(q.y, q.x) - a0;
    while (ang < 0.f) ang += 2.f * kPi;
    while (ang >= 2.f * kPi) ang -= 2.f * kPi;
    // An edge is a ray from the centre, so for points behind it the nearest point is the centre.
    auto edgeDist = [&](Vector2 e) {
      float t = std::max(glm::dot(q, e), 0.f);
      return glm::length(q - e * t);
    };
    float toEdges = std::min(edgeDist(e0), edgeDist(e1));
    float wedge = ang <= span ? -toEdges : toEdges;
    return std::max(disc, wedge);
  };
}

// Tips and notches alternate every 180 / points degrees: 5 points give 10 vertices 36 degrees
// apart, the first being a tip. At least one point is required.
SpritePainter::Sdf SpritePainter::Star(Vector2 c, float outer, float inner, int points, float rotationDeg) {
  std::vector<Vector2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = (rotationDeg + 180.f * i / points) * kPi / 180.f;
    float r = i % 2 ? inner : outer;
    v.push_back(c + Vector2(std::cos(a), std::sin(a)) * r);
  }
  return Polygon(std::move(v));
}

SpritePainter::Sdf SpritePainter::Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::min(a(p), b(p)); };
}

// Taking the maximum can understate the distance near corners but never steepens it, so the tile
// test in Paint still holds.
SpritePainter::Sdf SpritePainter::Subtract(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), -b(p)); };
}

SpritePainter::Sdf SpritePainter::Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](Vector2 p) { return std::max(a(p), b(p)); };
}

}  // namespace engine
