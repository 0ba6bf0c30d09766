#pragma once
// The game's music: one loop per scene, composed here from chords, an arpeggiated lead, a bass
// line and light drums on the engine's tone synthesiser. Each loop is a whole number of bars and
// wraps its ringing notes round to the start, so it repeats without a seam.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Rovanta {

class MusicLoops {
 public:
  // The loop of a clip name in AudioClipCatalog's "Music/..." set; empty for any other name.
  static std::vector<int16_t> Make(std::string_view name);
};

}  // namespace Rovanta
