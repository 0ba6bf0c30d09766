/*
 * Turns a race event into one sound; the shove names a clip instead of a sound type, so it goes
 * through the manager's instance and is skipped when there is none.
 */
#include "minigames/drift/drift_sound.h"

#include "services/audio_clip_catalog.h"
#include "services/sound_manager.h"

void DriftSound::Play(Event event) {
  using Rovanta::GameSoundType;
  using Rovanta::SoundManager;
  switch (event) {
    case Event::Crash: SoundManager::Play(GameSoundType::CarCrash); break;
    case Event::Boost: SoundManager::Play(GameSoundType::CatchCoin, 0.9f); break;
    case Event::Shove:
      if (SoundManager* sounds = SoundManager::Instance) sounds->PlayClip(Rovanta::AudioClipCatalog::kHorn, 0.6f);
      break;
    case Event::Win: SoundManager::Play(GameSoundType::ScreenWin); break;
    case Event::Loss: SoundManager::Play(GameSoundType::ScreenFail); break;
  }
}
