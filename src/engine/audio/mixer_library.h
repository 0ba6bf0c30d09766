#pragma once
// SDL2_mixer, loaded when the sound device first opens instead of linked: the library and the
// codec libraries it pulls in (a dozen shared objects) would otherwise cost every launch
// several milliseconds before main, headless runs included. Without it the game plays silently.

#include <SDL2/SDL_mixer.h>

#include <string>

namespace engine::mixer {

// The functions the engine calls, typed as SDL_mixer declares them.
struct Api {
  decltype(&::Mix_OpenAudioDevice) OpenAudioDevice = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_Pause) Pause = nullptr;
  decltype(&::Mix_Resume) Resume = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_GetChunk) GetChunk = nullptr;
  decltype(&::Mix_QuickLoad_RAW) QuickLoad_RAW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_RegisterEffect) RegisterEffect = nullptr;
};

// Loads the library once (any thread; later calls wait for the first). nullptr when it or one
// of its functions is missing, with the reason in error.
const Api* Load(std::string* error = nullptr);
// The library if loaded already; never loads.
const Api* Loaded();

}  // namespace engine::mixer
