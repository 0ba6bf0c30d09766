#pragma once
// The race's sounds by event, played through the mini-games' sound entry when it is there.

namespace GameBallRace {

enum class RaceSound { Tick, Go, Boost, Jump, Crash, Win, Loss, Click };

void PlayRaceSound(RaceSound sound);

}  // namespace GameBallRace
