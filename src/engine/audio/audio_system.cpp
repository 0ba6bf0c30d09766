#include "engine/audio/audio_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/mixer_library.h"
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

AudioSystem::Opened AudioSystem::Open() {
  Opened opened;
  std::string why;
  const mixer::Api* mix = mixer::Load(&why);
  if (!mix) {
    Log("no sound: {}", why);
    return opened;
  }
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log("no sound: {}", SDL_GetError());
      return opened;
    }
    opened.ownsAudio = true;
  }
  // Exactly our format (no changes allowed): SDL converts if the hardware differs.
  if (mix->OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    Log("no sound: {}", SDL_GetError());
    // Shut down only if started above: otherwise the subsystem was already running for someone
    // else.
    if (opened.ownsAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened.ownsAudio = false;
    return opened;
  }
  mix->AllocateChannels(kChannels);
  opened.ok = true;
  return opened;
}

void AudioSystem::Adopt(Opened opened) {
  ownsAudio_ = opened.ownsAudio;
  open_ = opened.ok;
  if (!open_) return;
  for (Voice& v : voices_) {
    v.channel = -1;
    // A loop (the music) joins in; a one-shot that started silently stays silent.
    if (v.loop && !muted_) StartChannel(v);
  }
}

bool AudioSystem::OpenDevice() {
  if (open_) return true;
  // get() waits for a worker still opening and empties the future; its result counts even if it
  // failed, with no second try in this call.
  Adopt(opening_.valid() ? opening_.get() : Open());
  return open_;
}

void AudioSystem::OpenDeviceInBackground() {
  if (open_ || opening_.valid()) return;
#ifdef __EMSCRIPTEN__
  // No threads in the browser, and its audio context belongs to the page's main thread (it
  // starts playing at the player's first touch, as browsers require).
  Adopt(Open());
  return;
#endif
  opening_ = std::async(std::launch::async, &AudioSystem::Open);
}

void AudioSystem::BeginFrame() {
  if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Adopt(opening_.get());
  }
}

void AudioSystem::CloseDevice() {
  // A worker may still be opening the device: its result is taken over first, so that an opened
  // device is closed below rather than left behind.
  if (opening_.valid()) Adopt(opening_.get());
  if (!open_) return;
  const mixer::Api* mix = mixer::Loaded();
  // Order matters: channels stop before their chunks are freed, and chunks are freed while the
  // mixer is still open.
  mix->HaltChannel(-1);
  AudioClipLibrary::ReleaseChunks();
  mix->CloseAudio();
  open_ = false;
  for (Voice& v : voices_) v.channel = -1;
  if (ownsAudio_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
  }
}

int AudioSystem::channelsPlaying() const { return open_ ? mixer::Loaded()->Playing(-1) : 0; }

void AudioSystem::StartChannel(Voice& v) {
  Mix_Chunk* chunk = v.clip->chunk();
  if (!chunk) return;
  const mixer::Api* mix = mixer::Loaded();
  v.chunk = chunk;
  if (!v.loop) {
    v.channel = mix->PlayChannelTimed(-1, chunk, 0, -1);
  } else {
    // A loop is read through its channel's resampler, registered before the channel starts so
    // its first buffer already comes from the effect. The chunk keeps the channel busy (and
    // the mixer applies the volume after the effect).
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c) {
      if (!mix->Playing(c)) channel = c;
    }
    if (channel < 0) return;
    ChannelPitch& p = (*pitch_)[static_cast<size_t>(channel)];
    p.samples = v.clip->samples().data();
    p.count = v.clip->samples().size();
    p.phase = 0.0;
    p.rate = v.pitch;
    p.target.store(v.pitch, std::memory_order_relaxed);
    if (p.count == 0 || !mix->RegisterEffect(channel, &AudioSystem::PitchEffect, nullptr, &p)) return;
    v.channel = mix->PlayChannelTimed(channel, chunk, -1, -1);
  }
  if (v.channel < 0) return;
  mix->Volume(v.channel, static_cast<int>(std::clamp(v.volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  if (paused_) mix->Pause(v.channel);
}

// Runs on the audio thread for each buffer of a looping channel: replaces the chunk's samples
// with the clip read at the channel's rate (linear interpolation, wrapping round the loop).
// The rate moves from its last value to the target in a straight line across the buffer.
void AudioSystem::PitchEffect(int, void* stream, int bytes, void* state) {
  auto& p = *static_cast<ChannelPitch*>(state);
  auto* out = static_cast<int16_t*>(stream);
  const int frames = bytes / static_cast<int>(2 * sizeof(int16_t));
  if (frames <= 0 || p.count == 0) return;
  const float target = p.target.load(std::memory_order_relaxed);
  const double step = (static_cast<double>(target) - p.rate) / frames;
  double rate = p.rate;
  double phase = p.phase;
  const double n = static_cast<double>(p.count);
  for (int f = 0; f < frames; ++f) {
    const size_t i = static_cast<size_t>(phase);
    const double frac = phase - static_cast<double>(i);
    const double a = p.samples[i];
    const double b = p.samples[i + 1 < p.count ? i + 1 : 0];
    const auto s = static_cast<int16_t>(std::lround(a + (b - a) * frac));
    out[2 * f] = s;
    out[2 * f + 1] = s;
    rate += step;
    phase += rate;
    while (phase >= n) phase -= n;
  }
  p.rate = target;
  p.phase = phase;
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

uint64_t AudioSystem::Play(AudioClip& clip, float volume, bool loop, bool oneShot, const std::string& source,
                           float pitch) {
  // Drop voices that have ended, so the list stays short.
  std::erase_if(voices_, [this](const Voice& v) { return !IsPlaying(v.id); });
  Voice v;
  v.id = nextId_++;
  v.clip = &clip;
  v.loop = loop;
  v.oneShot = oneShot;
  v.volume = volume;
  v.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  v.source = source;
  v.start = Now();
  // Muted: a one-shot is over before it began (its id never plays); a loop waits for the unmute.
  if (muted_ && !loop) return v.id;
  if (paused_) v.pausedAt = v.start;
  if (open_ && !muted_) StartChannel(v);
  if (!muted_) Record(v);
  voices_.push_back(v);
  return v.id;
}

void AudioSystem::Record(const Voice& v) {
  history_.push_back({v.clip->name(), v.source, v.volume, v.loop, v.oneShot, v.start});
  while (history_.size() > kHistory) history_.pop_front();
}

void AudioSystem::SetMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  const mixer::Api* mix = open_ ? mixer::Loaded() : nullptr;
  if (muted) {
    for (Voice& v : voices_) {
      if (mix && v.channel >= 0 && mix->Playing(v.channel) && mix->GetChunk(v.channel) == v.chunk) {
        mix->HaltChannel(v.channel);
      }
      v.channel = -1;
    }
    // IsPlaying is false for an id that is gone, which is how one-shots end here.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop; });
    return;
  }
  const double now = Now();
  // Only loops are left at this point, since muting removed the one-shots and Play lists none
  // while muted.
  for (Voice& v : voices_) {
    v.start = now;
    v.pausedAt = paused_ ? now : -1.0;
    if (mix) StartChannel(v);
    Record(v);
  }
}

void AudioSystem::Stop(uint64_t id) {
  Voice* v = FindVoice(id);
  if (!v) return;
  // The channel may have been reused by a later sound once this one ended.
  if (open_ && v->channel >= 0) {
    const mixer::Api* mix = mixer::Loaded();
    if (mix->Playing(v->channel) && mix->GetChunk(v->channel) == v->chunk) mix->HaltChannel(v->channel);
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
  if (!v) return;
  v->volume = volume;
  if (open_ && v->channel >= 0) {
    mixer::Loaded()->Volume(v->channel, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  }
}

void AudioSystem::SetPitch(uint64_t id, float pitch) {
  Voice* v = FindVoice(id);
  if (!v) return;
  v->pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  if (open_ && v->loop && v->channel >= 0) {
    (*pitch_)[static_cast<size_t>(v->channel)].target.store(v->pitch, std::memory_order_relaxed);
  }
}

float AudioSystem::pitch(uint64_t id) const {
  const Voice* v = FindVoice(id);
  return v ? v->pitch : 1.f;
}

void AudioSystem::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  const double now = Now();
  for (Voice& v : voices_) {
    if (paused) {
      v.pausedAt = now;
    } else if (v.pausedAt >= 0.0) {
      // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at 20
      // gives a start of 18, so 2 s have been played, as before.
      v.start += now - v.pausedAt;
      v.pausedAt = -1.0;
    }
  }
  if (open_) {
    if (paused) {
      mixer::Loaded()->Pause(-1);
    } else {
      mixer::Loaded()->Resume(-1);
    }
  }
}

int AudioSystem::activeVoices() const {
  int n = 0;
  // Asks IsPlaying for each, as ended voices can stay listed until the next Play.
  for (const Voice& v : voices_) n += IsPlaying(v.id) ? 1 : 0;
  return n;
}

}  // namespace engine
