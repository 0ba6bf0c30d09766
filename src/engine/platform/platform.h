#pragma once
// The desktop/phone platform over SDL2: opens the game window, attaches a renderer to the
// current engine, and turns SDL events into engine input (mouse as touch 0, real touches, the
// back key as Escape), pause and resume (focus lost, minimised, app in the background), and
// quit. Pointer positions go through the letterbox into game screen pixels.

#include <string>

#include "engine/math/math.h"
#include "engine/platform/gl_window.h"
#include "engine/render/letterbox.h"

union SDL_Event;

namespace engine {

class Engine;
class Renderer;

class Platform {
 public:
  Platform() = default;
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // Opens the window on the current engine and attaches its renderer.
  bool Open(const GlWindow::Options& options, std::string* error);
  // Frees the renderer's GL objects, then the window.
  void Close();

  // Reads every pending event.
  void PumpEvents();
  // Sleeps until an event arrives or `ms` passes (used while paused, so it costs no CPU).
  void WaitForEvent(int ms);
  // Handles one event; public so tests can feed synthetic events.
  void Handle(const SDL_Event& e);

  // Paused: focus lost, minimised or in the background. Suspended: no GL call is allowed.
  bool paused() const { return focusLost_ || minimised_ || background_; }
  bool suspended() const { return minimised_ || background_; }

  GlWindow& window() { return window_; }
  Renderer* renderer() const { return renderer_; }
  PixelRect viewport() const { return viewport_; }
  // A window point (origin top-left) as a game screen pixel (origin bottom-left).
  Vector2 WindowToScreen(Vector2 windowPoint) const;
  // Re-reads the drawable size into the renderer's viewport and input's screen size.
  void RefreshSize();

 private:
  void UpdatePause();

  GlWindow window_;
  Engine* engine_ = nullptr;
  Renderer* renderer_ = nullptr;
  PixelRect viewport_;
  int drawableHeight_ = 1;
  Vector2 pixelsPerPoint_{1.f};
  bool focusLost_ = false, minimised_ = false, background_ = false;
  bool reportedPaused_ = false;
};

}  // namespace engine
