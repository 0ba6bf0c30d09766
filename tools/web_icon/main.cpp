// rovanta_web_icon SIZE OUT.png: paints the web app's icon with the game's sprite painter: a
// red car on the hub's track under a night-blue sky, on a full square (browsers mask it).
// The page's icons (web/page/icon-*.png) are made with it:
//   build/default/tools/rovanta_web_icon 192 web/page/icon-192.png
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/render/sprite_painter.h"

using engine::SpritePainter;
using engine::Vector2;
using engine::Vector4;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rovanta_web_icon SIZE OUT.png\n");
    return 2;
  }
  const int size = std::atoi(argv[1]);
  if (size < 16 || size > 2048) {
    std::fprintf(stderr, "rovanta_web_icon: SIZE must be 16..2048\n");
    return 2;
  }
  const float s = static_cast<float>(size) / 512.f;  // drawn at 512, scaled
  auto P = [s](float x, float y) { return Vector2{x * s, y * s}; };
  SpritePainter p(size, size);
  const Vector4 outline{0.07f, 0.09f, 0.16f, 1.f};
  // Sky and grass.
  p.FillGradient(SpritePainter::RoundBox(P(0, 0), P(512, 512), 0.f), {0.16f, 0.26f, 0.48f, 1.f},
                 {0.07f, 0.11f, 0.24f, 1.f}, 0.f, 512.f * s);
  p.FillGradient(SpritePainter::RoundBox(P(0, 0), P(512, 200), 0.f), {0.24f, 0.62f, 0.24f, 1.f},
                 {0.36f, 0.76f, 0.30f, 1.f}, 0.f, 200.f * s);
  // The track with its kerb stripes.
  p.Fill(SpritePainter::RoundBox(P(0, 96), P(512, 176), 0.f), {0.28f, 0.29f, 0.33f, 1.f});
  for (int i = 0; i < 8; ++i) {
    const float x = 64.f * i;
    p.Fill(SpritePainter::RoundBox(P(x, 168), P(x + 32, 180), 0.f), {0.92f, 0.18f, 0.20f, 1.f});
    p.Fill(SpritePainter::RoundBox(P(x + 32, 168), P(x + 64, 180), 0.f), {0.97f, 0.97f, 0.97f, 1.f});
  }
  // A gold coin rising behind the car.
  p.FillOutlined(SpritePainter::Circle(P(356, 362), 92 * s), {1.f, 0.78f, 0.23f, 1.f}, outline, 10 * s);
  p.Fill(SpritePainter::Star(P(356, 362), 52 * s, 24 * s, 5), {0.93f, 0.58f, 0.10f, 1.f});
  // The car: body, cabin, windows, wheels.
  const auto body = SpritePainter::Union(SpritePainter::RoundBox(P(64, 150), P(448, 236), 34 * s),
                                         SpritePainter::RoundBox(P(150, 210), P(360, 306), 40 * s));
  p.FillOutlined(body, {0.90f, 0.17f, 0.20f, 1.f}, outline, 12 * s);
  p.Fill(SpritePainter::RoundBox(P(176, 226), P(250, 284), 16 * s), {0.62f, 0.86f, 0.98f, 1.f});
  p.Fill(SpritePainter::RoundBox(P(266, 226), P(336, 284), 16 * s), {0.62f, 0.86f, 0.98f, 1.f});
  for (float x : {142.f, 370.f}) {
    p.FillOutlined(SpritePainter::Circle(P(x, 150), 46 * s), {0.15f, 0.15f, 0.18f, 1.f}, outline, 8 * s);
    p.Fill(SpritePainter::Circle(P(x, 150), 18 * s), {0.80f, 0.82f, 0.86f, 1.f});
  }
  // Straight-alpha RGBA rows top-down for the PNG.
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Vector4 c = p.Pixel(x, size - 1 - y);
      const float a = c.w > 0.f ? c.w : 1.f;
      unsigned char* out = &rgba[(static_cast<size_t>(y) * size + x) * 4];
      out[0] = static_cast<unsigned char>(std::clamp(c.x / a, 0.f, 1.f) * 255.f + 0.5f);
      out[1] = static_cast<unsigned char>(std::clamp(c.y / a, 0.f, 1.f) * 255.f + 0.5f);
      out[2] = static_cast<unsigned char>(std::clamp(c.z / a, 0.f, 1.f) * 255.f + 0.5f);
      out[3] = static_cast<unsigned char>(std::clamp(c.w, 0.f, 1.f) * 255.f + 0.5f);
    }
  }
  if (!stbi_write_png(argv[2], size, size, 4, rgba.data(), size * 4)) {
    std::fprintf(stderr, "rovanta_web_icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
