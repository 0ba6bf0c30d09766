#pragma once
// A real GL 3.3 context for render tests: a hidden SDL window (SDL_VIDEODRIVER=offscreen gives
// EGL + Mesa without a display), current for the fixture's life, with helpers to read pixels
// of the frame the renderer drew.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/gpu_garbage.h"

namespace rendertest {

class GlTestContext {
 public:
  GlTestContext(int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    // Hold the GL driver for the process (SDL unloads it with the last window otherwise, and its
    // start-up allocations then read as leaks to LeakSanitizer).
    static const bool held = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)held;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) {
      error_ = SDL_GetError();
      return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
      error_ = SDL_GetError();
      return;
    }
    engine::GpuGarbage::BeginContext();
  }
  ~GlTestContext() {
    if (context_) {
      engine::GpuGarbage::EndContext();
      SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    // SDL video stays up for the rest of the process (quitting it unloads the driver).
  }
  bool ok() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::string error_;
};

// An RGBA image, top row first (as Renderer::ReadPixels and PNG files have it).
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  // Pixel at (x, y) with y measured from the bottom (screen and canvas convention).
  engine::Vector3 At(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f};
  }
  engine::Vector3 At(engine::Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }
};

inline bool IsGrass(engine::Vector3 c) { return c.y > c.x + 0.12f && c.y > c.z + 0.12f; }
// Asphalt: grey, at most slightly blue from the sky's ambient light; neither dark nor white.
inline bool IsRoad(engine::Vector3 c) {
  const float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z});
  return hi - lo < 0.16f && c.z >= c.x - 0.02f && hi > 0.25f && hi < 0.8f;
}
inline bool IsGold(engine::Vector3 c) { return c.x > 0.8f && c.y > 0.55f && c.z < 0.4f && c.x - c.z > 0.5f; }
inline bool IsRed(engine::Vector3 c) { return c.x > 0.6f && c.x > c.y + 0.35f && c.x > c.z + 0.35f; }
inline bool IsWhite(engine::Vector3 c) { return c.x > 0.85f && c.y > 0.85f && c.z > 0.85f; }

}  // namespace rendertest
