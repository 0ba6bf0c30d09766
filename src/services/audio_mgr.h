#pragma once
// The hub's player of music and sounds: the audio sources of its children "Music" and "Sound"
// play the GameConfig clips by AudioType, and follow the stored sound setting ("IsAudio").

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
  // Stores the setting and applies it at once to the live AudioMgr: off stops both players,
  // on starts them again. The hub's sound toggle calls it.
  static void SetIsAudio(bool isAudio);

  void Awake() override;
  void Start() override;

  void InitAudio();
  // true: both players play the clip they hold; false: both stop.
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
