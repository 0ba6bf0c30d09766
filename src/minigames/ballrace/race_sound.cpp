#include "minigames/ballrace/race_sound.h"

#include "services/sound_manager.h"

namespace GameBallRace {

void PlayRaceSound(RaceSound sound) {
  Rovanta::SoundManager* manager = Rovanta::SoundManager::Instance;
  if (!manager) return;
  using Rovanta::GameSoundType;
  switch (sound) {
    case RaceSound::Crash:
      manager->PlaySoundByType(GameSoundType::CarCrash, 1.f);
      break;
    case RaceSound::Win:
      manager->PlaySoundByType(GameSoundType::Cheer, 1.f);
      break;
    case RaceSound::Loss:
      manager->PlaySoundByType(GameSoundType::ScreenFail, 1.f);
      break;
    case RaceSound::Click:
    case RaceSound::Tick:
      manager->PlaySoundByType(GameSoundType::ButtonClick, 0.8f);
      break;
    case RaceSound::Go:
      manager->PlaySoundByType(GameSoundType::ShowPanel, 1.f);
      break;
    case RaceSound::Boost:
    case RaceSound::Jump:
      manager->PlaySoundByType(GameSoundType::CatchCoin, 0.7f);
      break;
  }
}

}  // namespace GameBallRace
