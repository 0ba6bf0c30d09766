/*
 * Turns a race event into one or two clips at fixed volumes. The horn is asked for by its
 * catalogue name on the scene's SoundManager, hence the null check here; the other events go
 * through the static call by GameSoundType.
 */
#include "minigames/wheelscale/wheel_scale_sounds.h"

#include "services/audio_clip_catalog.h"
#include "services/game_sound_type.h"
#include "services/sound_manager.h"

namespace WheelScale {

void WheelScaleSounds::Play(Event event) {
  using Rovanta::GameSoundType;
  using Rovanta::SoundManager;
  switch (event) {
    case Event::Go:
      // Both cars set off: a horn.
      if (SoundManager* sounds = SoundManager::Instance)
        sounds->PlayClip(Rovanta::AudioClipCatalog::kHorn, 0.8f);
      break;
    case Event::Boost:
      SoundManager::Play(GameSoundType::CatchCoin, 0.9f);
      break;
    case Event::Windmill:
      SoundManager::Play(GameSoundType::ShowSelect, 0.6f);
      break;
    case Event::WallCrash:
      SoundManager::Play(GameSoundType::CarCrash, 1.f);
      break;
    // The win sound and a quieter cheer are requested together.
    case Event::Win:
      SoundManager::Play(GameSoundType::ScreenWin, 1.f);
      SoundManager::Play(GameSoundType::Cheer, 0.8f);
      break;
    case Event::Loss:
      SoundManager::Play(GameSoundType::ScreenFail, 1.f);
      break;
  }
}

}  // namespace WheelScale
