#pragma once
// The sound entry of the mini-game scenes: plays the short sound of a GameSoundType through the
// audio source on its own object, while the stored sound setting is on.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "services/game_sound_type.h"

namespace Rovanta {

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> Instance;

  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;

  // The sound of `type` once, at `volume` (clamped to 0..1), over whatever sounds.
  void PlaySoundByType(GameSoundType type, float volume);
};

}  // namespace Rovanta
