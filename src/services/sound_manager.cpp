/*
 * Plays short effects by type or by clip name through one audio source. Play forwards to the live
 * manager, PlaySoundByType turns the type into a clip name, and PlayClip checks the sound setting
 * and clamps the volume, so the button clicks hooked up in Awake pass the same checks.
 */
#include "services/sound_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/event_system.h"
#include "services/audio_clip_catalog.h"
#include "services/audio_mgr.h"

namespace Rovanta {

void SoundManager::Awake() {
  Instance = this;
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) {
    engine::LogWarning("SoundManager: no audio source on '{}'; adding one", gameObject()->name());
    audioSource = gameObject()->AddComponent<engine::AudioSource>();
  }
  // The scene's buttons click through this manager while it lives.
  engine::Ref<SoundManager> self = this;
  // Nothing here unhooks the handler, so it tests a Ref on each click instead of using a bare this
  // that could outlive the manager.
  engine::EventSystem::current()->onButtonClick = [self](engine::GameObject&) {
    if (self) self->PlaySoundByType(GameSoundType::ButtonClick, kClickVolume);
  };
}

void SoundManager::PlaySoundByType(GameSoundType type, float volume) {
  const std::string_view name = AudioClipCatalog::SoundClipName(type);
  if (name.empty()) {
    engine::LogWarning("SoundManager: no sound of type {}", static_cast<int>(type));
    return;
  }
  PlayClip(name, volume);
}

void SoundManager::PlayClip(std::string_view clipName, float volume) {
  if (!audioSource || !AudioMgr::GetIsAudio()) return;
  audioSource->PlayOneShot(AudioClipCatalog::Find(clipName), std::clamp(volume, 0.f, 1.f));
}

void SoundManager::Play(GameSoundType type, float volume) {
  if (SoundManager* sounds = Instance.get()) sounds->PlaySoundByType(type, volume);
}

}  // namespace Rovanta
