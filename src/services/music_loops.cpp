#include "services/music_loops.h"

#include "engine/audio/tone_synth.h"

namespace Rovanta {

namespace {

using W = engine::ToneSynth::Wave;

constexpr int kBars = 4;
constexpr int kRest = -1;

enum class Bass { OnBeats, DrivingEighths, HalfNotes };
enum class Drums { None, Light, Full };

// A four-bar loop: one triad per bar, a lead that walks the bar's chord tones by eighths
// (indices 0-2 the triad, 3-5 the triad an octave up), and the rhythm section under it.
struct Style {
  std::string_view name;
  float bpm;
  int chords[kBars][3];  // MIDI notes
  int bassRoot[kBars];   // MIDI note of the bass in each bar
  int lead[8];           // bars 1 and 3
  int leadAlt[8];        // bars 2 and 4
  int leadShift;         // semitones from the chord to the lead
  W leadWave;
  float leadVolume;
  float leadLength;  // in eighths: below 1 detached, above 1 ringing like a mallet
  Bass bass;
  W bassWave;
  Drums drums;
  float padVolume;
};

// clang-format off
constexpr Style kStyles[] = {
    // The hub: an easy-going major loop, bright but not busy, for long idle sessions.
    {"Music/Hub", 112.f,
     {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, {48, 45, 41, 43},
     {0, 2, 4, 2, 3, 2, 1, 2}, {4, 3, 2, 1, 2, kRest, 0, kRest}, 12,
     W::Triangle, 0.16f, 0.9f, Bass::OnBeats, W::Triangle, Drums::Light, 0.045f},
    // Loading: slow, soft arpeggios over a pad, no drums.
    {"Music/Loading", 84.f,
     {{53, 57, 60}, {50, 53, 57}, {46, 50, 53}, {48, 52, 55}}, {41, 38, 46, 36},
     {0, 1, 2, 3, 4, 3, 2, 1}, {0, 2, 4, 5, 4, 2, 1, 2}, 12,
     W::Sine, 0.14f, 1.8f, Bass::HalfNotes, W::Sine, Drums::None, 0.05f},
    // Drift race: minor and driving, eighth-note bass, full kit.
    {"Music/Drift", 140.f,
     {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}, {45, 41, 48, 43},
     {0, kRest, 2, 0, 3, kRest, 2, 1}, {4, kRest, 3, 2, 1, kRest, 2, kRest}, 12,
     W::Square, 0.085f, 0.8f, Bass::DrivingEighths, W::Saw, Drums::Full, 0.03f},
    // Pick-up run: bouncy major with short, detached notes.
    {"Music/Pickup", 128.f,
     {{55, 59, 62}, {60, 64, 67}, {62, 66, 69}, {60, 64, 67}}, {43, 48, 50, 48},
     {0, 2, 1, 2, 3, 2, 1, kRest}, {3, kRest, 4, 3, 2, kRest, 1, 0}, 12,
     W::Square, 0.08f, 0.55f, Bass::OnBeats, W::Square, Drums::Full, 0.03f},
    // Ball race: D minor, the lead high above low chords.
    {"Music/BallRace", 134.f,
     {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}, {38, 34, 41, 36},
     {0, 1, 2, 4, 2, 1, 0, kRest}, {2, 3, 4, 3, 2, kRest, 4, kRest}, 24,
     W::Square, 0.075f, 0.85f, Bass::DrivingEighths, W::Triangle, Drums::Full, 0.035f},
    // Wheel-scale race: a playful bounce in B flat.
    {"Music/WheelScale", 120.f,
     {{58, 62, 65}, {55, 58, 62}, {51, 55, 58}, {53, 57, 60}}, {46, 43, 39, 41},
     {0, kRest, 1, kRest, 2, 3, kRest, 2}, {3, 2, kRest, 1, kRest, 2, 4, kRest}, 12,
     W::Triangle, 0.17f, 0.6f, Bass::OnBeats, W::Square, Drums::Light, 0.04f},
    // 3D match: a thinking loop of mallet-like plucks in E minor.
    {"Music/Match3D", 100.f,
     {{52, 55, 59}, {48, 52, 55}, {55, 59, 62}, {50, 54, 57}}, {40, 36, 43, 38},
     {0, 1, 2, 4, 2, 1, 3, 1}, {4, 2, 3, 1, 2, 0, 1, kRest}, 12,
     W::Sine, 0.17f, 2.5f, Bass::HalfNotes, W::Triangle, Drums::Light, 0.04f},
};
// clang-format on

int ChordTone(const int chord[3], int index) { return chord[index % 3] + 12 * (index / 3); }

std::vector<int16_t> Compose(const Style& style) {
  using engine::ToneSynth;
  const float beat = 60.f / style.bpm, eighth = beat / 2.f, bar = beat * 4.f;
  ToneSynth s(bar * kBars);
  s.SetWrap(true);
  for (int b = 0; b < kBars; ++b) {
    const float t0 = b * bar;
    const int* chord = style.chords[b];
    // Pad: the triad held through the bar with a soft attack.
    for (int k = 0; k < 3; ++k) {
      s.Note(t0, bar * 1.05f, ToneSynth::Midi(chord[k]), style.padVolume, W::Sine, 0.f, 0.12f);
    }
    // Bass.
    const float root = ToneSynth::Midi(style.bassRoot[b]);
    switch (style.bass) {
      case Bass::OnBeats:
        for (int q = 0; q < 4; ++q) {
          s.Note(t0 + q * beat, beat * 0.8f, q % 2 ? root * 2.f : root, 0.24f, style.bassWave);
        }
        break;
      case Bass::DrivingEighths:
        for (int e = 0; e < 8; ++e) {
          s.Note(t0 + e * eighth, eighth * 0.85f, e % 4 == 3 ? root * 2.f : root, 0.2f, style.bassWave);
        }
        break;
      case Bass::HalfNotes:
        s.Note(t0, beat * 1.9f, root, 0.26f, style.bassWave, 0.f, 0.02f);
        s.Note(t0 + 2.f * beat, beat * 1.9f, root * 1.5f, 0.2f, style.bassWave, 0.f, 0.02f);
        break;
    }
    // Lead.
    const int* pattern = b % 2 ? style.leadAlt : style.lead;
    for (int e = 0; e < 8; ++e) {
      if (pattern[e] == kRest) continue;
      const float f = ToneSynth::Midi(ChordTone(chord, pattern[e]) + style.leadShift);
      s.Note(t0 + e * eighth, eighth * style.leadLength, f, style.leadVolume, style.leadWave, 0.f, 0.004f);
      // A quiet octave above gives the soft waves a bell-like shine.
      if (style.leadWave != W::Square) {
        s.Note(t0 + e * eighth, eighth * style.leadLength * 0.6f, f * 2.f, style.leadVolume * 0.25f, W::Sine);
      }
    }
    // Drums.
    if (style.drums == Drums::None) continue;
    for (int q = 0; q < 4; ++q) {
      const float t = t0 + q * beat;
      if (style.drums == Drums::Full || q % 2 == 0) s.Note(t, 0.14f, 130.f, 0.34f, W::Sine, 45.f, 0.001f);
      if (style.drums == Drums::Full && q % 2 == 1) s.Note(t, 0.13f, 1.f, 0.12f, W::Noise, 0.f, 0.001f);
      s.Note(t + eighth, 0.03f, 1.f, style.drums == Drums::Full ? 0.05f : 0.035f, W::Noise, 0.f, 0.001f);
    }
  }
  return s.Finish();
}

}  // namespace

std::vector<int16_t> MusicLoops::Make(std::string_view name) {
  for (const Style& style : kStyles) {
    if (style.name == name) return Compose(style);
  }
  return {};
}

}  // namespace Rovanta
