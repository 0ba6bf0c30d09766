#pragma once
// What the two start-up yardsticks share: an SDL2 window of the game's size with a GL 3.3 core
// context, and the line that reports the moment its first frame is shown. SDL and GL only.

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <ctime>

namespace benchsupport {

constexpr int kBareWidth = 540, kBareHeight = 960;

// The window with its context current and vsync on; nullptr (with the reason printed) on failure.
inline SDL_Window* OpenBareWindow(const char* title, SDL_GLContext* context) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBareWidth, kBareHeight,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  *context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!*context) {
    std::fprintf(stderr, "GL: %s\n", SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetSwapInterval(1);
  return window;
}

// Shows the frame, waits for its GL work and prints the monotonic clock, as the game does.
inline void ShowFirstFrame(SDL_Window* window) {
  SDL_GL_SwapWindow(window);
  glFinish();
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  std::printf("first_frame_clock_ms %.3f\n", static_cast<double>(ts.tv_sec) * 1000.0 + ts.tv_nsec / 1e6);
}

inline void CloseBareWindow(SDL_Window* window, SDL_GLContext context) {
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

}  // namespace benchsupport
