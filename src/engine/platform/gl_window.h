#pragma once
// The game window with its GL context: portrait, resizable, high-DPI aware, GL 3.3 core (GLES
// 3.0 on phones) loaded through epoxy, vsync when the driver offers it.

#include <string>

#include "engine/math/math.h"

struct SDL_Window;

namespace engine {

class GlWindow {
 public:
  struct Options {
    std::string title = "Rovanta";
    int width = 540;
    int height = 960;
    bool hidden = false;
    bool vsync = true;
  };

  GlWindow() = default;
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Initialises SDL video if needed, makes the window and a current context.
  bool Open(const Options& options, std::string* error);
  void Close();
  bool isOpen() const { return window_ != nullptr; }

  void Swap();
  // Waits until the GPU has finished every command so far (frame timing in benchmarks).
  void Finish();
  // Drawable size in pixels and window size in points (they differ on high-DPI screens).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  Vector2 pixelsPerPoint() const;
  bool vsync() const { return vsync_; }
  SDL_Window* sdlWindow() const { return window_; }
  uint32_t windowId() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
};

}  // namespace engine
