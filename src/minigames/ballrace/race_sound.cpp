/*
 * Maps race events to sounds and volumes, and looks the clips up ahead of time so the first play
 * has no delay. PrepareRaceSounds belongs in scene building, before PlayRaceSound is called.
 */
#include "minigames/ballrace/race_sound.h"

#include "services/audio_clip_catalog.h"
#include "services/sound_manager.h"

namespace GameBallRace {

void PrepareRaceSounds() {
  using Rovanta::AudioClipCatalog;
  // The list is kept by hand, so a clip newly used by the race must be added here too.
  for (const char* clip :
       {"Sounds/CarCrash", "Sounds/Cheer", "Sounds/ScreenWin", "Sounds/ScreenFail",
        "Sounds/ShowPanel", "Sounds/ShowSelect", "Sounds/EnemyCarBlow", AudioClipCatalog::kHorn,
        AudioClipCatalog::kEngineLoop}) {
    // Called for its side effect of making the clip; the result is dropped.
    AudioClipCatalog::Find(clip);
  }
}

void PlayRaceSound(RaceSound sound) {
  Rovanta::SoundManager* manager = Rovanta::SoundManager::Instance;
  // Without a sound manager the event is dropped silently, so callers need no check.
  if (!manager) return;
  using Rovanta::GameSoundType;
  switch (sound) {
    case RaceSound::Crash:
      manager->PlaySoundByType(GameSoundType::CarCrash, 1.f);
      return;
    case RaceSound::Finish:
      manager->PlaySoundByType(GameSoundType::Cheer, 1.f);
      return;
    case RaceSound::Won:
      manager->PlaySoundByType(GameSoundType::ScreenWin, 1.f);
      return;
    case RaceSound::Lost:
      manager->PlaySoundByType(GameSoundType::ScreenFail, 1.f);
      return;
    case RaceSound::Boost:
      manager->PlaySoundByType(GameSoundType::ShowPanel, 0.8f);
      return;
    case RaceSound::Jump:
      manager->PlaySoundByType(GameSoundType::ShowSelect, 0.8f);
      return;
    case RaceSound::RivalCrash:
      // Less than half the volume of the player's own crash.
      manager->PlaySoundByType(GameSoundType::EnemyCarBlow, 0.45f);
      return;
    case RaceSound::Horn:
      manager->PlayClip(Rovanta::AudioClipCatalog::kHorn, 0.6f);
      return;
  }
}

}  // namespace GameBallRace
