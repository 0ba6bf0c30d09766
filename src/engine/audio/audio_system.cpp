#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/time/time.h"

namespace engine {

AudioSystem::~AudioSystem() { CloseDevice(); }

AudioSystem& AudioSystem::Get() { return Engine::Get().System<AudioSystem>(); }

double AudioSystem::Now() const {
  Engine* e = Engine::TryGet();
  return e ? e->time().unscaledTime : 0.0;
}

bool AudioSystem::OpenDevice() {
  if (open_) return true;
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log("no sound: {}", SDL_GetError());
      return false;
    }
    ownsAudio_ = true;
  }
  // Exactly our format (no changes allowed): SDL converts if the hardware differs.
  if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log("no sound: {}", Mix_GetError());
    if (ownsAudio_) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      ownsAudio_ = false;
    }
    return false;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  // Voices that started silently keep being followed by their length only.
  for (Voice& v : voices_) v.channel = -1;
  return true;
}

void AudioSystem::CloseDevice() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  AudioClipLibrary::ReleaseChunks();
  Mix_CloseAudio();
  open_ = false;
  for (Voice& v : voices_) v.channel = -1;
  if (ownsAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
  }
}

AudioSystem::Voice* AudioSystem::FindVoice(uint64_t id) {
  for (Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

const AudioSystem::Voice* AudioSystem::FindVoice(uint64_t id) const {
  for (const Voice& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

uint64_t AudioSystem::Play(AudioClip& clip, float volume, bool loop, bool oneShot, const std::string& source) {
  // Drop voices that have ended, so the list stays short.
  std::erase_if(voices_, [this](const Voice& v) { return !IsPlaying(v.id); });
  Voice v;
  v.id = nextId_++;
  v.clip = &clip;
  v.loop = loop;
  v.start = Now();
  if (paused_) v.pausedAt = v.start;
  if (open_) {
    if (Mix_Chunk* chunk = clip.chunk()) {
      v.chunk = chunk;
      v.channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
      if (v.channel >= 0) {
        Mix_Volume(v.channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
        if (paused_) Mix_Pause(v.channel);
      }
    }
  }
  voices_.push_back(v);
  history_.push_back({clip.name(), source, volume, loop, oneShot, v.start});
  while (history_.size() > kHistory) history_.pop_front();
  return v.id;
}

void AudioSystem::Stop(uint64_t id) {
  Voice* v = FindVoice(id);
  if (!v) return;
  // The channel may have been reused by a later sound once this one ended.
  if (open_ && v->channel >= 0 && Mix_Playing(v->channel) && Mix_GetChunk(v->channel) == v->chunk) {
    Mix_HaltChannel(v->channel);
  }
  std::erase_if(voices_, [id](const Voice& x) { return x.id == id; });
}

bool AudioSystem::IsPlaying(uint64_t id) const {
  const Voice* v = FindVoice(id);
  if (!v) return false;
  if (v->loop) return true;
  // By the clip's length on the unscaled clock (paused time does not count), device or not:
  // the same answer with and without a sound card.
  const double now = v->pausedAt >= 0.0 ? v->pausedAt : Now();
  return now - v->start < static_cast<double>(v->clip->length());
}

void AudioSystem::SetVolume(uint64_t id, float volume) {
  Voice* v = FindVoice(id);
  if (v && open_ && v->channel >= 0) {
    Mix_Volume(v->channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  }
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  const double now = Now();
  for (Voice& v : voices_) {
    if (paused) {
      v.pausedAt = now;
    } else if (v.pausedAt >= 0.0) {
      v.start += now - v.pausedAt;
      v.pausedAt = -1.0;
    }
  }
  if (open_) {
    if (paused) {
      Mix_Pause(-1);
    } else {
      Mix_Resume(-1);
    }
  }
}

int AudioSystem::activeVoices() const {
  int n = 0;
  for (const Voice& v : voices_) n += IsPlaying(v.id) ? 1 : 0;
  return n;
}

}  // namespace engine
