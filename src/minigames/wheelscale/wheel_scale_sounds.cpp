#include "minigames/wheelscale/wheel_scale_sounds.h"

#include "services/game_sound_type.h"
#include "services/sound_manager.h"

namespace WheelScale {

void WheelScaleSounds::Play(Event event) {
  Rovanta::SoundManager* sounds = Rovanta::SoundManager::Instance;
  if (!sounds) return;
  using Rovanta::GameSoundType;
  switch (event) {
    case Event::Click: sounds->PlaySoundByType(GameSoundType::ButtonClick, 1.f); break;
    case Event::Countdown: sounds->PlaySoundByType(GameSoundType::ShowSelect, 0.8f); break;
    case Event::Go: sounds->PlaySoundByType(GameSoundType::Cheer, 1.f); break;
    case Event::Boost: sounds->PlaySoundByType(GameSoundType::CatchCoin, 0.9f); break;
    case Event::Windmill: sounds->PlaySoundByType(GameSoundType::ShowPanel, 0.6f); break;
    case Event::WallCrash: sounds->PlaySoundByType(GameSoundType::CarCrash, 1.f); break;
    case Event::Win: sounds->PlaySoundByType(GameSoundType::ScreenWin, 1.f); break;
    case Event::Loss: sounds->PlaySoundByType(GameSoundType::ScreenFail, 1.f); break;
  }
}

}  // namespace WheelScale
