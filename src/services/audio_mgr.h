#pragma once
// The hub's player of music and sounds: the audio sources of its children "Music" and "Sound"
// play the GameConfig clips by AudioType, and follow the stored sound setting ("IsAudio").
//
// Every scene gets its music and its sounds from one line in its builder:
//
//     Rovanta::AudioMgr::CreateForScene(Rovanta::AudioClipCatalog::kDriftMusic);
//
// which builds "AudioMgr" with "Music" (the scene's loop) and "Sound" (carrying the scene's
// SoundManager, so SoundManager::Instance->PlaySoundByType works and every button click
// clicks). The music starts with the scene when sound is on. The switch is app-wide: off
// silences the engine's whole output at once (music, one-shots, any looping source such as a
// car's engine) and stays off across launches; on brings the loops back.

#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "services/audio_type.h"

namespace Rovanta {

class AudioMgr : public engine::Component {
 public:
  static inline engine::Ref<AudioMgr> instance;

  engine::Ref<engine::AudioSource> musicPlayer;
  engine::Ref<engine::AudioSource> soundPlayer;

  // The stored sound setting (true when absent). Read through DataMgr when the hub's driver
  // made one, else straight from the save store.
  static bool GetIsAudio();
  // Stores the setting and applies it at once: the engine's output is muted or not, and the
  // live AudioMgr's players stop or start again. The hub's sound toggle calls it.
  static void SetIsAudio(bool isAudio);

  // The scene's audio object (above); `musicClip` is a clip name of AudioClipCatalog.
  static AudioMgr* CreateForScene(std::string_view musicClip);
  // Music sits under the effects.
  static constexpr float kMusicVolume = 0.55f;

  void Awake() override;
  void Start() override;

  void InitAudio();
  // true: both players play the clip they hold; false: both stop. Either way the engine's
  // whole output follows (muted while off).
  void ControlAllSound(bool isOpen);
  // The music player takes clip `audioType` of gameAudioList and plays it (replacing the
  // current music). While sound is off it only takes the clip, for when sound comes back.
  void PlayMusic(AudioType audioType);
  // Clip `audioType` once at full volume over whatever sounds; nothing while sound is off.
  void PlaySound(AudioType audioType);
  void StopMusic();
  void StopSound();

 private:
  // The audio source of the child `name`; a missing child or source is made (with a log line).
  engine::AudioSource* FindPlayer(const char* name, bool loop);
  static engine::AudioClip* ClipOf(AudioType audioType);
};

}  // namespace Rovanta
