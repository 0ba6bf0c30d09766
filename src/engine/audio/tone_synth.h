#pragma once
// Small synthesiser for the game's sounds: notes of simple waveforms with attack/decay
// envelopes, noise bursts and pitch slides, mixed into mono 16-bit PCM at 44.1 kHz.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class ToneSynth {
 public:
  enum class Wave { Sine, Square, Triangle, Saw, Noise };

  explicit ToneSynth(float seconds);

  // For a loop: what sounds past the end is mixed in at the start, so a note ringing over the
  // loop point carries on when the clip starts again instead of being cut (no click).
  void SetWrap(bool wrap) { wrap_ = wrap; }

  // A note from `start` for `duration` seconds at `frequency` Hz sliding to `endFrequency`
  // (same when 0), peak `volume`, with linear attack and exponential-ish decay.
  void Note(float start, float duration, float frequency, float volume, Wave wave = Wave::Square,
            float endFrequency = 0.f, float attack = 0.005f);
  // A steady tone with 5 ms fades at both ends (loops such as an engine hum).
  void Hold(float start, float duration, float frequency, float volume, Wave wave = Wave::Saw);
  // Frequency of a MIDI note number (69 = A4 = 440 Hz).
  static float Midi(int note);
  // The mix as 16-bit samples, soft-clipped.
  std::vector<int16_t> Finish() const;

 private:
  std::vector<float> mix_;
  // The sample at `index`, wrapped or nullptr past the end.
  float* At(size_t index);

  uint32_t noise_ = 0x12345u;
  bool wrap_ = false;
};

}  // namespace engine
