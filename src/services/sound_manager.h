#pragma once
// The sound entry of the mini-game scenes (and the hub): plays the short sound of a
// GameSoundType through the audio source on its own object, and clicks on every button click
// of its scene. AudioMgr::CreateForScene makes one; reach it through SoundManager::Instance:
//
//     if (auto* sounds = Rovanta::SoundManager::Instance.get())
//       sounds->PlaySoundByType(Rovanta::GameSoundType::CarCrash, 1.f);
//
//     Rovanta::SoundManager::Play(Rovanta::GameSoundType::CarCrash);  // the same, in one call
//
// Effects outside the GameSoundType set (AudioClipCatalog::kHorn, ...) go through PlayClip (the
// kit's countdown plays its tick and "GO!" itself). Looping ones belong on an engine::AudioSource
// of their own, by name: loop = true; SetClip(AudioClipCatalog::kEngineLoop); Play(). Nothing
// sounds while the player's sound switch is off.

#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "services/game_sound_type.h"

namespace Rovanta {

class SoundManager : public engine::Component {
 public:
  static inline engine::Ref<SoundManager> Instance;
  // Volume of the click every button click of the scene makes.
  static constexpr float kClickVolume = 0.7f;

  engine::Ref<engine::AudioSource> audioSource;

  void Awake() override;

  // The sound of `type` once, at `volume` (clamped to 0..1), over whatever sounds.
  void PlaySoundByType(GameSoundType type, float volume);
  // Any clip of AudioClipCatalog once, at `volume` (clamped to 0..1).
  void PlayClip(std::string_view clipName, float volume);
  // PlaySoundByType on the scene's SoundManager, when there is one.
  static void Play(GameSoundType type, float volume = 1.f);
};

}  // namespace Rovanta
