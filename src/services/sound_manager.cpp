#include "services/sound_manager.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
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
}

void SoundManager::PlaySoundByType(GameSoundType type, float volume) {
  const std::string_view name = AudioClipCatalog::SoundClipName(type);
  if (name.empty()) {
    engine::LogWarning("SoundManager: no sound of type {}", static_cast<int>(type));
    return;
  }
  if (!audioSource || !AudioMgr::GetIsAudio()) return;
  audioSource->PlayOneShot(AudioClipCatalog::Find(name), std::clamp(volume, 0.f, 1.f));
}

}  // namespace Rovanta
