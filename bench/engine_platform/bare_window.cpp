// The yardstick for start-up and memory: a bare SDL2 + GL 3.3 window of the game's size that
// clears, shows one frame and exits. SDL and GL calls only, nothing of the engine.

#include "support/bare_gl_window.h"

int main(int, char**) {
  SDL_GLContext context = nullptr;
  SDL_Window* window = benchsupport::OpenBareWindow("bare", &context);
  if (!window) return 1;
  glViewport(0, 0, benchsupport::kBareWidth, benchsupport::kBareHeight);
  glClearColor(0.5f, 0.75f, 0.9f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  benchsupport::ShowFirstFrame(window);
  benchsupport::CloseBareWindow(window, context);
  return 0;
}
