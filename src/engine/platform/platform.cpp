/*
 * Connects SDL to the engine. Open makes the window and then starts the renderer on its context;
 * after that Handle turns SDL events into input, quit requests and changes to three flags: focus
 * lost, minimised and background. UpdatePause folds the flags into one pause state and tells the
 * engine only when that state changes. Pointer positions are converted with the sizes RefreshSize
 * stored last, so it has to run after every change of window size.
 */
#include "engine/platform/platform.h"

#include <SDL2/SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

// Leaves out untouched and returns false for a key the game does not use.
bool KeyFor(SDL_Keycode sym, KeyCode& out) {
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = KeyCode::Escape; return true;
    case SDLK_SPACE: out = KeyCode::Space; return true;
    case SDLK_RETURN: out = KeyCode::Return; return true;
    case SDLK_BACKSPACE: out = KeyCode::Backspace; return true;
    case SDLK_LEFT: out = KeyCode::LeftArrow; return true;
    case SDLK_RIGHT: out = KeyCode::RightArrow; return true;
    case SDLK_UP: out = KeyCode::UpArrow; return true;
    case SDLK_DOWN: out = KeyCode::DownArrow; return true;
    default: return false;
  }
}

// Returns -1 for other buttons, which Handle then drops.
int ButtonFor(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

Platform::~Platform() { Close(); }

bool Platform::Open(const GlWindow::Options& options, std::string* error) {
  engine_ = &Engine::Get();
  if (!window_.Open(options, error)) return false;
  // The renderer needs the context that the window has just made current, hence the order.
  renderer_ = &engine_->System<Renderer>();
  if (!renderer_->Initialize(error)) {
    // Cleared so that a later Close does not shut down a renderer that failed to start.
    renderer_ = nullptr;
    window_.Close();
    return false;
  }
  if (SDL_GetNumTouchDevices() > 0) InputSystem::Get().SetTouchSupported(true);
  RefreshSize();
  return true;
}

void Platform::Close() {
  // The renderer frees its GL objects while the context still exists, so it must go before the
  // window.
  if (renderer_) {
    renderer_->Shutdown();
    renderer_ = nullptr;
  }
  window_.Close();
}

void Platform::RefreshSize() {
  int dw, dh;
  window_.DrawableSize(dw, dh);
  drawableHeight_ = dh;
  pixelsPerPoint_ = window_.pixelsPerPoint();
  viewport_ = Letterbox::Fit(dw, dh);
  if (renderer_) renderer_->SetDrawableSize(dw, dh);
  // Input gets the size of the letterboxed area, not of the window, so that game coordinates leave
  // out the bars.
  if (engine_) engine_->System<InputSystem>().SetScreenSize(viewport_.width, viewport_.height);
}

Vector2 Platform::WindowToScreen(Vector2 p) const {
  return Letterbox::WindowToScreen(p, pixelsPerPoint_, viewport_, drawableHeight_);
}

void Platform::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Handle(e);
}

void Platform::WaitForEvent(int ms) {
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) {
    Handle(e);
    // The first event ends the wait; the rest of the queue is then drained without sleeping.
    PumpEvents();
  }
}

void Platform::UpdatePause() {
  // Passed on before the early return because it can change while the pause state does not: a
  // window that loses focus is paused, and minimising it afterwards also suspends it.
  if (renderer_) renderer_->SetSuspended(suspended());
  const bool now = paused();
  // SDL often reports one change through several events, and this stops the engine from hearing of
  // the same pause twice.
  if (now == reportedPaused_ || !engine_) return;
  reportedPaused_ = now;
  // Whatever was held when the app left is let go: it must not stay pressed on return.
  if (now) engine_->System<InputSystem>().PushReleaseAll();
  if (auto* audio = engine_->FindSystem<AudioSystem>()) audio->SetPaused(now);
  engine_->SetApplicationPaused(now);
}

void Platform::Handle(const SDL_Event& e) {
  // Before Open there is no engine to receive anything, so events are dropped.
  if (!engine_) return;
  InputSystem& input = engine_->System<InputSystem>();
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      engine_->Quit();
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      background_ = true;
      UpdatePause();
      break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND:
      background_ = false;
      UpdatePause();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // Losing focus pauses the game but does not suspend drawing; being minimised or hidden
        // does both.
        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_MAXIMIZED: minimised_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: RefreshSize(); break;
        default: break;
      }
      UpdatePause();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
      const int b = ButtonFor(e.button.button);
      if (b < 0) break;
      Vector2 p = WindowToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        input.PushPointerDown(b, p);
      } else {
        input.PushPointerUp(b, p);
      }
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PushPointerMove(WindowToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // SDL's copy of the mouse
      int ww, wh;
      window_.WindowSize(ww, wh);
      // SDL gives finger positions as fractions of the window. Scaling them to points, so that 0.5
      // across 540 becomes 270, lets them share the mouse's conversion.
      Vector2 p = WindowToScreen({e.tfinger.x * ww, e.tfinger.y * wh});
      const int64_t finger = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        input.PushFingerDown(finger, p);
      } else if (e.type == SDL_FINGERMOTION) {
        input.PushFingerMove(finger, p);
      } else {
        input.PushFingerUp(finger, p);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats from a held key are dropped, so input sees one press and one release.
      if (e.key.repeat) break;
      KeyCode key;
      if (!KeyFor(e.key.keysym.sym, key)) break;
      if (e.type == SDL_KEYDOWN) {
        input.PushKeyDown(key);
      } else {
        input.PushKeyUp(key);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace engine
