/*
 * Opens one SDL window with a GL context and ties the context's lifetime to the object. Open sets
 * the GL attributes, creates the window, then the context, makes it current, and only then checks
 * the version and sets the swap interval, since each step relies on the one before. Close undoes
 * this in reverse, and Open also calls it when window or context creation fails. The size queries
 * and the swap tolerate a closed window.
 */
#include "engine/platform/gl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/render/gpu_garbage.h"

namespace engine {

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const Options& options, std::string* error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      if (error) *error = std::string("SDL video: ") + SDL_GetError();
      return false;
    }
  }
  // One reference to the GL driver for the whole process: SDL would unload it with the last
  // window, and a driver unloaded with its own start-up allocations inside reads as leaks.
  static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)driverHeld;
  // The driver is loaded: the launch's preloads may run now (see HoldPreloads).
  ReleasePreloads();
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both calls below.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (!window_) {
    if (error) *error = std::string("SDL window: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    // The SDL error text is copied before Close, whose own SDL calls could overwrite it.
    if (error) *error = std::string("GL 3.3 context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  // epoxy reports the version as ten times the major plus the minor, so 3.0 gives 30 and 3.3 gives
  // 33. It asks the current context, hence the call after SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 30) {
    if (error) *error = "GL 3.0 or newer needed, found " + std::to_string(epoxy_gl_version());
    Close();
    return false;
  }
  // Interval -1 asks for adaptive vsync, which swaps a late frame at once; where the driver
  // refuses it, plain vsync (1) is tried. If both fail, vsync_ is false.
  vsync_ = options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  GpuGarbage::BeginContext();
  Log("window {}x{}: {} ({}), vsync {}", options.width, options.height,
      reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
      reinterpret_cast<const char*>(glGetString(GL_VERSION)), vsync_ ? "on" : "off");
  return true;
}

void GlWindow::Close() {
  // Each handle is cleared once released, so a second Close, such as the destructor's, does
  // nothing.
  if (context_) {
    GpuGarbage::EndContext();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  // SDL video stays up until the process ends (quitting it would unload the driver held above).
}

void GlWindow::Swap() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void GlWindow::Finish() {
  if (window_) glFinish();
}

void GlWindow::DrawableSize(int& width, int& height) const {
  // Without a window the size reads 1x1, never zero.
  width = height = 1;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
  width = height = 1;
  if (window_) SDL_GetWindowSize(window_, &width, &height);
}

Vector2 GlWindow::pixelsPerPoint() const {
  int dw, dh, ww, wh;
  DrawableSize(dw, dh);
  WindowSize(ww, wh);
  // A 1080-pixel drawable across a 540-point window gives 2; a zero window size falls back to 1
  // instead of dividing by zero.
  return {ww > 0 ? static_cast<float>(dw) / ww : 1.f, wh > 0 ? static_cast<float>(dh) / wh : 1.f};
}

uint32_t GlWindow::windowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

}  // namespace engine
