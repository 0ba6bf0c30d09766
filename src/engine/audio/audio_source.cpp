/*
 * Turns an object's sound requests into voices of the AudioSystem, keeping only the voice ids. An
 * id may outlive its sound: the system looks it up on each call and ignores one it no longer
 * holds, and 0 stands for no voice. Starting a sound uses System, while queries, pitch changes and
 * disabling use FindSystem and accept nullptr.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
AudioSystem* Audio() {
  Engine* e = Engine::TryGet();
  return e ? &e->System<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::SetClip(std::string_view name) { clip_ = AudioClipLibrary::Find(name); }

void AudioSource::Play() {
  AudioSystem* audio = Audio();
  if (!audio || !clip_) return;
  // Play overwrites voice_, so a loop left running here would have no id to stop it by.
  if (voice_) audio->Stop(voice_);
  // Volume and mute are read only now; a muted source still gets a voice, at volume 0.
  voice_ = audio->Play(*clip_, mute ? 0.f : volume, loop, false, gameObject()->name(), pitch_);
}

void AudioSource::SetPitch(float pitch) {
  // A request of 8 is kept as 4, and 0.1 as 0.25.
  pitch_ = std::clamp(pitch, AudioSystem::kMinPitch, AudioSystem::kMaxPitch);
  Engine* e = Engine::TryGet();
  AudioSystem* audio = e ? e->FindSystem<AudioSystem>() : nullptr;
  if (audio && voice_) audio->SetPitch(voice_, pitch_);
}

void AudioSource::Stop() {
  AudioSystem* audio = Audio();
  if (!audio) return;
  if (voice_) audio->Stop(voice_);
  voice_ = 0;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  AudioSystem* audio = Audio();
  if (!audio || !clip) return;
  // Drops the ids of ended one-shots, so the list does not grow with every shot.
  std::erase_if(oneShots_, [audio](uint64_t v) { return !audio->IsPlaying(v); });
  oneShots_.push_back(audio->Play(*clip, mute ? 0.f : volume * volumeScale, false, true, gameObject()->name()));
}

void AudioSource::PlayOneShot(std::string_view name, float volumeScale) {
  PlayOneShot(AudioClipLibrary::Find(name), volumeScale);
}

bool AudioSource::isPlaying() const {
  Engine* e = Engine::TryGet();
  AudioSystem* audio = e ? e->FindSystem<AudioSystem>() : nullptr;
  return audio && voice_ && audio->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Engine* e = Engine::TryGet();
  AudioSystem* audio = e ? e->FindSystem<AudioSystem>() : nullptr;
  if (!audio) return;
  if (voice_) audio->Stop(voice_);
  for (uint64_t v : oneShots_) audio->Stop(v);
  voice_ = 0;
  oneShots_.clear();
}

// After an earlier OnDisable this finds voice_ at 0 and no one-shots, so nothing is stopped twice.
void AudioSource::OnDestroy() { OnDisable(); }

}  // namespace engine
