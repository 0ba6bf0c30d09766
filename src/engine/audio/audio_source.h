#pragma once
// Plays clips from an object: one current clip (Play / Stop, optionally looping) and any
// number of overlapping one-shots. Disabling or destroying the source stops its sound.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
 public:
  AudioClip* clip() const { return clip_; }
  void SetClip(AudioClip* clip) { clip_ = clip; }
  // By name in the clip library; an unknown name leaves no clip.
  void SetClip(std::string_view name);

  float volume = 1.f;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  // Restarts the current clip (nothing without one).
  void Play();
  void Stop();
  // Plays a clip once on top of whatever plays, at volume x volumeScale.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1.f);
  void PlayOneShot(std::string_view name, float volumeScale = 1.f);
  // The current clip is sounding (one-shots do not count).
  bool isPlaying() const;
  // Playback rate of the current clip when it loops (an engine's hum following its speed):
  // 1 as recorded, 2 an octave up. Takes effect at once on a playing loop, gliding with no
  // click, and is kept for the next Play. Clamped to what the audio system allows.
  void SetPitch(float pitch);
  float pitch() const { return pitch_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioClip* clip_ = nullptr;
  float pitch_ = 1.f;
  uint64_t voice_ = 0;
  std::vector<uint64_t> oneShots_;
};

}  // namespace engine
