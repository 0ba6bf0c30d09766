/*
 * Fills one process-wide table of SDL2_mixer functions and publishes its address once every entry
 * is set. Load runs the platform's LoadOnce a single time and reports the outcome; Loaded only
 * reads the published pointer, so it gives nullptr until a Load has succeeded.
 */
#include "engine/audio/mixer_library.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <mutex>

namespace engine::mixer {
namespace {

// The release store pairs with the acquire loads: a thread that sees the pointer also sees the
// filled table, even when a worker loaded it.
std::atomic<const Api*> g_loaded{nullptr};
// Written only inside call_once and read after it, so it needs no lock of its own.
std::string g_error;

#ifdef __EMSCRIPTEN__
// The browser build links the library in (there are no shared objects to load).
void LoadOnce() {
  // Filled by position, in the order of Api's members. Pause and Resume share a type, so swapping
  // them would still compile.
  static const Api api{&::Mix_OpenAudioDevice, &::Mix_CloseAudio,   &::Mix_AllocateChannels,
                       &::Mix_PlayChannelTimed, &::Mix_Volume,       &::Mix_Pause,
                       &::Mix_Resume,          &::Mix_HaltChannel,  &::Mix_Playing,
                       &::Mix_GetChunk,        &::Mix_QuickLoad_RAW, &::Mix_FreeChunk,
                       &::Mix_RegisterEffect};
  g_loaded.store(&api, std::memory_order_release);
}
#else
// The names the library goes by, most specific first.
constexpr const char* kLibraryNames[] = {
#if defined(_WIN32)
    "SDL2_mixer.dll",
#elif defined(__APPLE__)
    "libSDL2_mixer-2.0.0.dylib",
    "libSDL2_mixer.dylib",
#else
    "libSDL2_mixer-2.0.so.0",
    "libSDL2_mixer.so",
#endif
};

// Fn is deduced from the Api field, which gives the untyped address its signature. A missing
// Mix_Pause leaves "SDL2_mixer has no Mix_Pause" in error.
template <class Fn>
bool Bind(void* library, const char* name, Fn& fn, std::string& error) {
  fn = reinterpret_cast<Fn>(SDL_LoadFunction(library, name));
  if (!fn) error = std::string("SDL2_mixer has no ") + name;
  return fn != nullptr;
}

void LoadOnce() {
#if defined(ROVANTA_MIXER_LINKED)
  // The self-contained package links its own mixer (no decoders: the game makes its samples).
  static const Api linked{&::Mix_OpenAudioDevice, &::Mix_CloseAudio, &::Mix_AllocateChannels,
                          &::Mix_PlayChannelTimed, &::Mix_Volume, &::Mix_Pause, &::Mix_Resume,
                          &::Mix_HaltChannel, &::Mix_Playing, &::Mix_GetChunk, &::Mix_QuickLoad_RAW,
                          &::Mix_FreeChunk, &::Mix_RegisterEffect};
  g_loaded.store(&linked, std::memory_order_release);
  return;
#endif
  void* library = nullptr;
  for (const char* name : kLibraryNames) {
    // The first name that opens wins; if all fail, SDL_GetError below describes the last one
    // tried.
    if ((library = SDL_LoadObject(name))) break;
  }
  if (!library) {
    g_error = std::string("SDL2_mixer not found: ") + SDL_GetError();
    return;
  }
  // Static because g_loaded keeps its address after this function returns.
  static Api api;
  std::string& e = g_error;
  // The chain stops at the first missing function, so the error names that one and a partly filled
  // table is never published.
  const bool bound = Bind(library, "Mix_OpenAudioDevice", api.OpenAudioDevice, e) &&
                     Bind(library, "Mix_CloseAudio", api.CloseAudio, e) &&
                     Bind(library, "Mix_AllocateChannels", api.AllocateChannels, e) &&
                     Bind(library, "Mix_PlayChannelTimed", api.PlayChannelTimed, e) &&
                     Bind(library, "Mix_Volume", api.Volume, e) &&
                     Bind(library, "Mix_Pause", api.Pause, e) &&
                     Bind(library, "Mix_Resume", api.Resume, e) &&
                     Bind(library, "Mix_HaltChannel", api.HaltChannel, e) &&
                     Bind(library, "Mix_Playing", api.Playing, e) &&
                     Bind(library, "Mix_GetChunk", api.GetChunk, e) &&
                     Bind(library, "Mix_QuickLoad_RAW", api.QuickLoad_RAW, e) &&
                     Bind(library, "Mix_FreeChunk", api.FreeChunk, e) &&
                     Bind(library, "Mix_RegisterEffect", api.RegisterEffect, e);
  // The library stays loaded for the process: chunks and the device may outlive any owner.
  if (bound) g_loaded.store(&api, std::memory_order_release);
}
#endif

}  // namespace

// A failed load is not tried again: later calls return nullptr with the same reason. On success
// error is left untouched.
const Api* Load(std::string* error) {
  static std::once_flag once;
  std::call_once(once, LoadOnce);
  const Api* api = g_loaded.load(std::memory_order_acquire);
  if (!api && error) *error = g_error;
  return api;
}

const Api* Loaded() { return g_loaded.load(std::memory_order_acquire); }

}  // namespace engine::mixer
