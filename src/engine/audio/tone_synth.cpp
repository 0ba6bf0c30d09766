/*
 * Mixes notes into one float buffer and turns it into 16-bit samples at the end. The constructor
 * fixes the buffer's length; Note and Hold turn seconds into sample indices and add to what is
 * already there, so overlapping sounds sum. Both get each output slot from At, which decides
 * whether a sample past the end wraps round or ends the note. Set wrapping before the first note
 * that needs it.
 */
#include "engine/audio/tone_synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace engine {
namespace {

// sin(2 pi phase) for phase in [0, 1) by a corrected parabola (within 0.1 %): the notes run it
// for every sample, several times faster than std::sin.
float FastSine(float phase) {
  const float x = 1.f - 2.f * phase;  // sin(2 pi p) = sin(pi x) for this x in (-1, 1]
  // The plain parabola, then the correction below: phase 0.25 gives x = 0.5 and y = 1, which the
  // correction leaves at 1; phase 0.75 gives -1.
  const float y = 4.f * x * (1.f - std::abs(x));
  return 0.225f * (y * std::abs(y) - y) + y;
}
}

ToneSynth::ToneSynth(float seconds)
    : mix_(static_cast<size_t>(std::max(seconds, 0.f) * AudioClip::kSampleRate), 0.f) {}

// Twelve notes double the frequency: 81 gives 440 * 2^1 = 880 Hz.
float ToneSynth::Midi(int note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }

void ToneSynth::Note(float start, float duration, float frequency, float volume, Wave wave,
                     float endFrequency, float attack) {
  const float rate = static_cast<float>(AudioClip::kSampleRate);
  const size_t first = static_cast<size_t>(std::max(start, 0.f) * rate);
  const size_t count = static_cast<size_t>(std::max(duration, 0.f) * rate);
  if (endFrequency <= 0.f) endFrequency = frequency;
  float phase = 0.f;
  float decay = 1.f;
  for (size_t i = 0; i < count; ++i) {
    float* out = At(first + i);
    if (!out) break;
    const float t = static_cast<float>(i) / rate;
    const float u = static_cast<float>(i) / static_cast<float>(std::max<size_t>(count, 1));
    const float f = frequency + (endFrequency - frequency) * u;
    // Phase is accumulated step by step because f changes during a slide; keeping only the
    // fraction holds it in the range FastSine needs.
    phase += f / rate;
    phase -= std::floor(phase);
    float s = 0.f;
    switch (wave) {
      case Wave::Sine: s = FastSine(phase); break;
      case Wave::Square: s = phase < 0.5f ? 0.6f : -0.6f; break;
      case Wave::Triangle: s = 4.f * std::abs(phase - 0.5f) - 1.f; break;
      case Wave::Saw: s = (2.f * phase - 1.f) * 0.7f; break;
      case Wave::Noise: {
        // The generator's state lives in the object, so successive bursts differ. It must never
        // become zero, as these shifts would then yield zero forever.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        s = static_cast<float>(noise_ & 0xFFFF) / 32768.f - 1.f;
        break;
      }
    }
    // The decay changes slowly: worked out every 8th sample (a fraction of a percent apart).
    if ((i & 7u) == 0) decay = std::pow(1.f - u, 1.6f);
    // The floor on attack prevents a division by zero.
    const float env = std::min(t / std::max(attack, 1e-4f), 1.f) * decay;
    *out += s * env * volume;
  }
}

float* ToneSynth::At(size_t index) {
  if (mix_.empty()) return nullptr;
  if (index < mix_.size()) return &mix_[index];
  // With 100 samples, index 130 lands on 30 when wrapping.
  return wrap_ ? &mix_[index % mix_.size()] : nullptr;
}

void ToneSynth::Hold(float start, float duration, float frequency, float volume, Wave wave) {
  const float rate = static_cast<float>(AudioClip::kSampleRate);
  const size_t first = static_cast<size_t>(std::max(start, 0.f) * rate);
  const size_t count = static_cast<size_t>(std::max(duration, 0.f) * rate);
  const float fade = 0.005f * rate;
  for (size_t i = 0; i < count; ++i) {
    float* out = At(first + i);
    if (!out) break;
    const float phase = std::fmod(static_cast<float>(i) * frequency / rate, 1.f);
    // Any wave other than the first three, Noise included, takes the saw branch.
    float s = wave == Wave::Sine ? std::sin(kTau * phase)
              : wave == Wave::Square ? (phase < 0.5f ? 0.6f : -0.6f)
              : wave == Wave::Triangle ? 4.f * std::abs(phase - 0.5f) - 1.f
                                       : (2.f * phase - 1.f) * 0.7f;
    // Tones shorter than both fades never reach full volume: 100 samples against a fade of 220.5
    // peak at about 0.23.
    const float env = std::min({1.f, static_cast<float>(i) / fade, static_cast<float>(count - i) / fade});
    *out += s * env * volume;
  }
}

std::vector<int16_t> ToneSynth::Finish() const {
  std::vector<int16_t> out(mix_.size());
  for (size_t i = 0; i < mix_.size(); ++i) {
    // A mixed value of 1 becomes 0.76, hence 22847.
    const float v = std::tanh(mix_[i]);  // soft clip keeps loud chords from cracking
    out[i] = static_cast<int16_t>(std::clamp(v, -1.f, 1.f) * 30000.f);
  }
  return out;
}

}  // namespace engine
