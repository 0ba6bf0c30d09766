#pragma once
// The game's settings asset ("Config", shipped as config.json): boost timings and the audio
// clips by AudioType.

#include <string>
#include <vector>

namespace Rovanta {

struct GameConfig {
  std::vector<std::string> gameAudioList;  // clip resource paths, indexed by AudioType
  int doubleBuffTime = 120;                // seconds of the double-income boost
  int coinBuffHideTime = 120;              // seconds the double-income button rests
};

}  // namespace Rovanta
