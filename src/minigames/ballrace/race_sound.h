#pragma once
// The race's sounds by event, played through the scene's sound entry (silent while the player's
// sound switch is off, or in a scene without one). The countdown's tick and "GO!" are the
// shared countdown's own, button clicks the sound entry's.

namespace GameBallRace {

enum class RaceSound {
  Crash,       // the player's car hits an obstacle
  Finish,      // the player crosses the finish line
  Won,         // alone, the end of a won race (with the hub the result popup sounds it)
  Lost,        // alone, the end of a lost race
  Boost,       // a speed pad
  Jump,        // a ramp
  RivalCrash,  // a rival hits an obstacle
  Horn,        // the player rams a rival
};

void PlayRaceSound(RaceSound sound);

// Makes every clip the race plays, while the scene is being built: a clip is synthesised on its
// first use, and a first crash or honk must not pay for that inside a physics step.
void PrepareRaceSounds();

}  // namespace GameBallRace
