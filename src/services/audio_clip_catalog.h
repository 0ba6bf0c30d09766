#pragma once
// The game's clip names — the GameConfig paths ("Audio/Bgm") and one "Sounds/<type>" clip per
// GameSoundType — made on first use from the engine's synthesised sounds, some retuned so that
// related sounds stay apart.

#include <string_view>

#include "services/game_sound_type.h"

namespace engine {
class AudioClip;
}

namespace Rovanta {

class AudioClipCatalog {
 public:
  // A game clip by name; names the catalogue does not make go to the engine's clip library.
  // nullptr (with a log line) for an unknown name.
  static engine::AudioClip* Find(std::string_view name);

  // "Sounds/ButtonClick" for ButtonClick; empty for a value outside the enumeration.
  static std::string_view SoundClipName(GameSoundType type);
};

}  // namespace Rovanta
