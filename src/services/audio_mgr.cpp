/*
 * Plays a scene's music and one-shot sounds through two child audio sources and applies the
 * player's sound setting to them. CreateForScene builds the object with its "Music" and "Sound"
 * children, and Start finds them again by those names, so the names must match. The setting acts
 * twice: it mutes the whole audio system, and it starts or stops the two players.
 */
#include "services/audio_mgr.h"

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/save_store.h"
#include "services/audio_clip_catalog.h"
#include "services/sound_manager.h"

namespace Rovanta {

// Without a DataMgr the setting is read straight from the save store under DataMgr's key; sound
// counts as on when nothing is saved.
bool AudioMgr::GetIsAudio() {
  if (DataMgr::instance) return DataMgr::instance->GetIsAudio();
  return engine::SaveStore::Load<bool>(DataMgr::ISAUDIO, true);
}

void AudioMgr::SetIsAudio(bool isAudio) {
  if (DataMgr::instance) {
    DataMgr::instance->SetIsAudio(isAudio);
  } else {
    engine::SaveStore::Save<bool>(DataMgr::ISAUDIO, isAudio);
  }
  // The whole output follows at once, even in a scene without a player of its own.
  engine::AudioSystem::Get().SetMuted(!isAudio);
  if (instance) instance->ControlAllSound(isAudio);
}

AudioMgr* AudioMgr::CreateForScene(std::string_view musicClip) {
  engine::BuildScope build;  // every Awake after the whole object is made
  engine::GameObject* root = engine::GameObject::Create("AudioMgr");
  auto* music = engine::GameObject::Create("Music", root->transform())->AddComponent<engine::AudioSource>();
  music->loop = true;
  music->volume = kMusicVolume;
  // Given here, before Start runs, so Start finds a clip and leaves it in place; if the lookup
  // gives null, Start falls back to the configured background music.
  music->SetClip(AudioClipCatalog::Find(musicClip));
  engine::GameObject* sound = engine::GameObject::Create("Sound", root->transform());
  sound->AddComponent<engine::AudioSource>();
  sound->AddComponent<SoundManager>();
  return root->AddComponent<AudioMgr>();
}

// The newest scene's manager takes over the slot, even if an earlier one still holds it.
void AudioMgr::Awake() { instance = this; }

void AudioMgr::Start() {
  musicPlayer = FindPlayer("Music", true);
  soundPlayer = FindPlayer("Sound", false);
  // A scene that gives the music player no clip gets the background music.
  if (musicPlayer && !musicPlayer->clip()) musicPlayer->SetClip(ClipOf(AudioType::Bgm));
  // Comes last because it may start playback, which needs both players found and the music clip
  // set.
  InitAudio();
}

// Returns a usable source even on an incomplete object, adding the child or the component where
// missing. The loop flag is applied only to a source added here; an existing one keeps its own.
engine::AudioSource* AudioMgr::FindPlayer(const char* name, bool loop) {
  engine::Transform* child = transform()->Find(name);
  if (!child) {
    engine::LogWarning("AudioMgr: no child '{}' on '{}'; making one", name, gameObject()->name());
    child = engine::GameObject::Create(name, transform())->transform();
  }
  engine::AudioSource* source = child->gameObject()->GetComponent<engine::AudioSource>();
  if (!source) {
    engine::LogWarning("AudioMgr: child '{}' has no audio source; adding one", name);
    source = child->gameObject()->AddComponent<engine::AudioSource>();
    source->loop = loop;
  }
  return source;
}

// The enumeration's number is the index into the configured list, so the list's order matters:
// with three entries, 0 to 2 are accepted and 3 gives a warning and null.
engine::AudioClip* AudioMgr::ClipOf(AudioType audioType) {
  if (!ConfigMgr::instance) {
    engine::LogWarning("AudioMgr: no ConfigMgr; no clip {}", static_cast<int>(audioType));
    return nullptr;
  }
  const auto& list = ConfigMgr::instance->gameInfoConfig().gameAudioList;
  const int index = static_cast<int>(audioType);
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::LogWarning("AudioMgr: gameAudioList has no clip {}", index);
    return nullptr;
  }
  return AudioClipCatalog::Find(list[index]);
}

void AudioMgr::InitAudio() { ControlAllSound(GetIsAudio()); }

void AudioMgr::ControlAllSound(bool isOpen) {
  engine::AudioSystem::Get().SetMuted(!isOpen);
  for (engine::AudioSource* player : {musicPlayer.get(), soundPlayer.get()}) {
    if (!player) continue;
    if (isOpen) {
      if (!player->isPlaying()) player->Play();  // music already on goes on, not from the top
    } else {
      player->Stop();
    }
  }
}

void AudioMgr::PlayMusic(AudioType audioType) {
  if (!musicPlayer) return;
  // The clip is changed even while sound is off, so that switching it on later starts the new tune
  // through ControlAllSound.
  musicPlayer->SetClip(ClipOf(audioType));
  if (GetIsAudio()) {
    musicPlayer->Play();
  } else {
    musicPlayer->Stop();
  }
}

void AudioMgr::PlaySound(AudioType audioType) {
  // A sound asked for while the setting is off is dropped, not kept for later.
  if (!soundPlayer || !GetIsAudio()) return;
  soundPlayer->PlayOneShot(ClipOf(audioType), 1.f);
}

void AudioMgr::StopMusic() {
  if (musicPlayer) musicPlayer->Stop();
}

void AudioMgr::StopSound() {
  if (soundPlayer) soundPlayer->Stop();
}

}  // namespace Rovanta
