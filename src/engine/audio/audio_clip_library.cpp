/*
 * Keeps one process-wide table of clips by name and fills it on demand. Find looks in the table
 * first, then synthesises the engine's own sounds from note lists, then asks the provider, and
 * stores what it gets through Register, so later lookups find it there. FindOrAddLater stores a
 * clip whose samples do not exist yet. The table owns the clips and callers hold plain pointers to
 * them. There is no lock, so calls that touch the table must not overlap.
 */
#include "engine/audio/audio_clip_library.h"

#include <map>
#include <set>

#include "engine/audio/tone_synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using W = ToneSynth::Wave;

// std::less<> lets a string_view be looked up without building a string first.
std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& Table() {
  static std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> table;
  return table;
}

AudioClipLibrary::Provider& TheProvider() {
  static AudioClipLibrary::Provider provider;
  return provider;
}

std::vector<int16_t> Music() {
  // Four bars at 125 beats per minute over C, G, Am, F: bass on the beats, a pentatonic lead on
  // the eighths, a soft pad and off-beat hats. 7.68 s, made to loop.
  const float beat = 0.48f, eighth = beat / 2.f, bar = beat * 4.f;
  ToneSynth s(bar * 4.f);
  const int roots[4] = {48, 43, 45, 41};
  const int chords[4][3] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}};
  const int lead[4][8] = {{76, 79, 81, 79, 76, 74, 72, 74},
                          {74, 79, 83, 79, 74, 71, 74, 79},
                          {76, 81, 84, 81, 76, 72, 76, 81},
                          {77, 81, 84, 81, 79, 77, 76, 74}};
  for (int b = 0; b < 4; ++b) {
    const float t0 = b * bar;
    for (int k = 0; k < 3; ++k) s.Note(t0, bar, ToneSynth::Midi(chords[b][k]), 0.05f, W::Sine, 0.f, 0.08f);
    for (int q = 0; q < 4; ++q) {
      // Odd beats go up 12 semitones, one octave: bar 0 plays 48, 60, 48, 60.
      s.Note(t0 + q * beat, beat * 0.85f, ToneSynth::Midi(roots[b] + (q % 2 ? 12 : 0)), 0.28f, W::Triangle);
      // Half a beat after the bass, so bar 0 has hats at 0.24, 0.72, 1.2 and 1.68 s.
      s.Note(t0 + q * beat + eighth, 0.03f, 8000.f, 0.05f, W::Noise);
    }
    for (int e = 0; e < 8; ++e) s.Note(t0 + e * eighth, eighth * 0.9f, ToneSynth::Midi(lead[b][e]), 0.1f, W::Square);
  }
  return s.Finish();
}

std::vector<int16_t> Make(std::string_view name) {
  if (name == "Synth/Music") return Music();
  if (name == "Synth/Win") {
    ToneSynth s(1.3f);
    const int notes[4] = {72, 76, 79, 84};
    // A new note every 0.11 s, each 0.16 s long, so neighbours overlap by 0.05 s; the last ends at
    // 0.49 s, after the closing chord has come in at 0.46 s.
    for (int i = 0; i < 4; ++i) s.Note(i * 0.11f, 0.16f, ToneSynth::Midi(notes[i]), 0.25f, W::Square);
    for (int n : {72, 76, 79, 84}) s.Note(0.46f, 0.8f, ToneSynth::Midi(n), 0.12f, W::Triangle);
    return s.Finish();
  }
  if (name == "Synth/Lose") {
    ToneSynth s(1.f);
    s.Note(0.f, 0.35f, 392.f, 0.25f, W::Saw, 330.f);
    s.Note(0.3f, 0.65f, 330.f, 0.25f, W::Saw, 180.f);
    return s.Finish();
  }
  if (name == "Synth/Click") {
    ToneSynth s(0.05f);
    s.Note(0.f, 0.045f, 1250.f, 0.35f, W::Square, 900.f, 0.001f);
    return s.Finish();
  }
  if (name == "Synth/Coin") {
    ToneSynth s(0.36f);
    s.Note(0.f, 0.08f, 988.f, 0.3f, W::Square);
    // Starts 5 ms before the first note ends, and ends at 0.355 s, within the clip's 0.36 s.
    s.Note(0.075f, 0.28f, 1319.f, 0.3f, W::Square);
    return s.Finish();
  }
  if (name == "Synth/Purchase") {
    ToneSynth s(0.6f);
    const int notes[4] = {67, 72, 76, 79};
    for (int i = 0; i < 4; ++i) s.Note(i * 0.07f, 0.22f, ToneSynth::Midi(notes[i]), 0.22f, W::Square);
    s.Note(0.28f, 0.3f, ToneSynth::Midi(91), 0.1f, W::Sine);
    return s.Finish();
  }
  if (name == "Synth/Wrong") {
    ToneSynth s(0.32f);
    s.Note(0.f, 0.12f, 180.f, 0.3f, W::Square);
    s.Note(0.16f, 0.14f, 150.f, 0.3f, W::Square);
    return s.Finish();
  }
  if (name == "Synth/Pop") {
    ToneSynth s(0.1f);
    s.Note(0.f, 0.09f, 700.f, 0.4f, W::Sine, 220.f, 0.001f);
    return s.Finish();
  }
  if (name == "Synth/Crash") {
    ToneSynth s(0.6f);
    s.Note(0.f, 0.55f, 1.f, 0.55f, W::Noise, 0.f, 0.002f);
    s.Note(0.f, 0.4f, 90.f, 0.5f, W::Sine, 40.f, 0.002f);
    return s.Finish();
  }
  if (name == "Synth/Whoosh") {
    ToneSynth s(0.45f);
    s.Note(0.f, 0.45f, 1.f, 0.25f, W::Noise, 0.f, 0.18f);
    return s.Finish();
  }
  if (name == "Synth/Cheer") {
    ToneSynth s(1.2f);
    s.Note(0.f, 1.2f, 1.f, 0.16f, W::Noise, 0.f, 0.25f);
    for (int n : {72, 76, 79}) s.Note(0.1f, 1.f, ToneSynth::Midi(n), 0.08f, W::Triangle);
    return s.Finish();
  }
  if (name == "Synth/Engine") {
    ToneSynth s(1.f);
    s.Hold(0.f, 1.f, 70.f, 0.22f, W::Saw);
    s.Hold(0.f, 1.f, 140.f, 0.1f, W::Square);
    return s.Finish();
  }
  // Empty means no such sound, and Find goes on to the provider.
  return {};
}

}  // namespace

// Kept in step with Make by hand: a name listed here but not handled there would go to the
// provider instead.
std::vector<std::string> AudioClipLibrary::StandardNames() {
  return {"Synth/Music", "Synth/Win", "Synth/Lose", "Synth/Click", "Synth/Coin", "Synth/Purchase",
          "Synth/Wrong", "Synth/Pop", "Synth/Crash", "Synth/Whoosh", "Synth/Cheer", "Synth/Engine"};
}

AudioClip* AudioClipLibrary::Find(std::string_view name) {
  auto& table = Table();
  if (auto it = table.find(name); it != table.end()) return it->second.get();
  if (name.starts_with("Synth/")) {
    std::vector<int16_t> samples = Make(name);
    if (!samples.empty()) return Register(std::string(name), std::move(samples));
  }
  // Called through a copy, which keeps the function alive even if it sets another provider while
  // it runs.
  if (const Provider provider = TheProvider()) {
    std::vector<int16_t> samples = provider(name);
    if (!samples.empty()) return Register(std::string(name), std::move(samples));
  }
  // Only the warning is remembered, not the miss: the next Find tries again, so a provider set
  // later can still supply the name.
  static std::set<std::string, std::less<>> reported;
  if (reported.insert(std::string(name)).second) LogWarning("no audio clip '{}'", name);
  return nullptr;
}

void AudioClipLibrary::SetProvider(Provider provider) { TheProvider() = std::move(provider); }

// Replacing a name destroys the earlier clip, so pointers to it must be dropped first.
AudioClip* AudioClipLibrary::Register(std::string name, std::vector<int16_t> samples) {
  auto clip = std::make_unique<AudioClip>(name, std::move(samples));
  AudioClip* raw = clip.get();
  Table()[std::move(name)] = std::move(clip);
  return raw;
}

// An existing clip wins and make is discarded uncalled. Neither the engine's own sounds nor the
// provider are tried here.
AudioClip* AudioClipLibrary::FindOrAddLater(std::string_view name,
                                            std::function<std::vector<int16_t>()> make) {
  auto& table = Table();
  if (auto it = table.find(name); it != table.end()) return it->second.get();
  auto clip = std::make_unique<AudioClip>(std::string(name), std::move(make));
  AudioClip* raw = clip.get();
  table.emplace(std::string(name), std::move(clip));
  return raw;
}

void AudioClipLibrary::ReleaseChunks() {
  for (auto& [name, clip] : Table()) clip->ReleaseChunk();
}

}  // namespace engine
