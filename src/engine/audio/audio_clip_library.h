#pragma once
// Audio clips by name for the whole process. The engine's own synthesised clips are made on
// first use: "Synth/Music" (a looping tune), "Synth/Win", "Synth/Lose", "Synth/Click",
// "Synth/Coin", "Synth/Purchase", "Synth/Wrong", "Synth/Pop", "Synth/Crash", "Synth/Whoosh",
// "Synth/Cheer", "Synth/Engine".

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipLibrary {
 public:
  // nullptr (and a log line, once per name) for an unknown name.
  static AudioClip* Find(std::string_view name);
  // Adds or replaces a clip.
  static AudioClip* Register(std::string name, std::vector<int16_t> samples);
  // The clip of that name if there is one, else a new one whose samples `make` gives when they
  // are first needed (see AudioClip).
  static AudioClip* FindOrAddLater(std::string_view name, std::function<std::vector<int16_t>()> make);
  static std::vector<std::string> StandardNames();
  // Makes the samples of a name neither registered nor one of the engine's own (the game's clips:
  // any source can then play them by name); empty samples: no such clip. One provider a process.
  using Provider = std::function<std::vector<int16_t>(std::string_view name)>;
  static void SetProvider(Provider provider);
  // Frees every clip's mixer copy (the device is closing).
  static void ReleaseChunks();
};

}  // namespace engine
