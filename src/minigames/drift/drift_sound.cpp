#include "minigames/drift/drift_sound.h"

#include "services/sound_manager.h"

void DriftSound::Play(Event event) {
  Rovanta::SoundManager* sounds = Rovanta::SoundManager::Instance;
  if (!sounds) return;
  using Rovanta::GameSoundType;
  switch (event) {
    case Event::CountdownTick: sounds->PlaySoundByType(GameSoundType::ButtonClick, 0.8f); break;
    case Event::Go: sounds->PlaySoundByType(GameSoundType::Cheer, 1.f); break;
    case Event::Squeal: sounds->PlaySoundByType(GameSoundType::ShowSelect, 0.5f); break;
    case Event::Crash: sounds->PlaySoundByType(GameSoundType::CarCrash, 1.f); break;
    case Event::Boost: sounds->PlaySoundByType(GameSoundType::CatchCoin, 0.9f); break;
    case Event::Shove: sounds->PlaySoundByType(GameSoundType::EnemyCarBlow, 0.7f); break;
    case Event::Win: sounds->PlaySoundByType(GameSoundType::ScreenWin, 1.f); break;
    case Event::Loss: sounds->PlaySoundByType(GameSoundType::ScreenFail, 1.f); break;
  }
}
