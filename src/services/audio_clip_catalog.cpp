#include "services/audio_clip_catalog.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/tone_synth.h"
#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/math/math.h"
#include "services/music_loops.h"

namespace Rovanta {

namespace {

struct Recipe {
  std::string_view name;
  std::string_view source;  // engine clip it is made from
  float pitch;              // playback-rate factor: above 1 higher and shorter
};

// The GameConfig clips.
constexpr Recipe kHubClips[] = {
    {"Audio/Bgm", "Music/Hub", 1.f},
    {"Audio/Win", "Synth/Win", 1.f},
    {"Audio/Fall", "Synth/Lose", 1.f},
};

// One per GameSoundType, in the enumeration's order.
// clang-format off
constexpr Recipe kSoundClips[] = {
    {"Sounds/ScreenWin", "Synth/Win", 1.f},
    {"Sounds/ScreenFail", "Synth/Lose", 1.f},
    {"Sounds/CatchCoin", "Synth/Coin", 1.f},
    {"Sounds/CollectCoin", "Synth/Coin", 1.25f},
    {"Sounds/PurchaseOk", "Synth/Purchase", 1.f},
    {"Sounds/ShowPanel", "Synth/Whoosh", 1.f},
    {"Sounds/ShowSelect", "Synth/Pop", 1.2f},
    {"Sounds/ButtonWrong", "Synth/Wrong", 1.f},
    {"Sounds/ButtonClick", "Synth/Click", 1.f},
    {"Sounds/GachaReward", "Synth/Purchase", 1.26f},
    {"Sounds/Cheer", "Synth/Cheer", 1.f},
    {"Sounds/CarCrash", "Synth/Crash", 1.f},
    {"Sounds/GetOnPassenger", "Synth/Pop", 1.5f},
    {"Sounds/GetOffPassenger", "Synth/Pop", 0.75f},
    {"Sounds/NewPassenger", "Synth/Coin", 0.75f},
    {"Sounds/Arrive", "Synth/Win", 1.12f},
    {"Sounds/EnemyCarBlow", "Synth/Crash", 0.8f},
};
// clang-format on
static_assert(std::size(kSoundClips) == kGameSoundTypeCount);

using engine::kTau;
using W = engine::ToneSynth::Wave;

// The effects made here rather than from an engine clip; empty for other names.
std::vector<int16_t> MakeEffect(std::string_view name) {
  using engine::ToneSynth;
  const float rate = static_cast<float>(engine::AudioClip::kSampleRate);
  const float engineBase = name == AudioClipCatalog::kEngineLoop      ? 55.f
                           : name == AudioClipCatalog::kEngineLoopMid  ? 80.f
                           : name == AudioClipCatalog::kEngineLoopHigh ? 110.f
                                                                       : 0.f;
  if (engineBase > 0.f) {
    // One second of a four-stroke hum: every partial and the throb fit a whole number of cycles
    // into the clip, so it loops without a seam. The higher ones are the engine revving up.
    std::vector<int16_t> out(engine::AudioClip::kSampleRate);
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float throb = 0.75f + 0.25f * std::sin(kTau * 24.f * t);
      float v = 0.f;
      for (int h = 1; h <= 6; ++h) v += std::sin(kTau * engineBase * h * t) / (h * 1.3f);
      v += 0.25f * std::sin(kTau * 27.f * t);
      out[i] = static_cast<int16_t>(std::tanh(v * 0.35f * throb) * 26000.f);
    }
    return out;
  }
  if (name == AudioClipCatalog::kTyreSqueal) {
    // Half a second of a wavering high screech over hiss, again whole cycles for the loop:
    // 2 kHz with a 6 Hz waver.
    std::vector<int16_t> out(engine::AudioClip::kSampleRate / 2);
    uint32_t noise = 0x2468u;
    for (size_t i = 0; i < out.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float phase = 2000.f * t + (120.f / (kTau * 6.f)) * std::sin(kTau * 6.f * t);
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      const float hiss = static_cast<float>(noise & 0xFFFF) / 32768.f - 1.f;
      const float v = 0.3f * std::sin(kTau * phase) + 0.12f * std::sin(kTau * 2.f * phase) + 0.08f * hiss;
      out[i] = static_cast<int16_t>(v * 30000.f);
    }
    return out;
  }
  if (name == AudioClipCatalog::kCountdownTick) {
    ToneSynth s(0.18f);
    s.Note(0.f, 0.16f, ToneSynth::Midi(81), 0.35f, W::Sine, 0.f, 0.002f);
    s.Note(0.f, 0.06f, ToneSynth::Midi(93), 0.1f, W::Triangle, 0.f, 0.001f);
    return s.Finish();
  }
  if (name == AudioClipCatalog::kCountdownGo) {
    ToneSynth s(0.7f);
    for (int n : {81, 85, 88, 93}) s.Note(0.f, 0.65f, ToneSynth::Midi(n), 0.12f, W::Square, 0.f, 0.003f);
    s.Note(0.f, 0.3f, 1.f, 0.12f, W::Noise, 0.f, 0.001f);
    return s.Finish();
  }
  if (name == AudioClipCatalog::kCrossingBell) {
    // One second, two strokes of a small bell: a bright partial over its lower one, ringing out.
    ToneSynth s(1.f);
    for (float at : {0.f, 0.5f}) {
      s.Note(at, 0.45f, 1568.f, 0.16f, W::Sine, 0.f, 0.002f);
      s.Note(at, 0.3f, 2352.f, 0.07f, W::Sine, 0.f, 0.002f);
      s.Note(at, 0.45f, 784.f, 0.05f, W::Triangle, 0.f, 0.002f);
    }
    return s.Finish();
  }
  if (name == AudioClipCatalog::kHorn) {
    // A two-tone car horn: a minor third, held.
    ToneSynth s(0.5f);
    s.Hold(0.f, 0.45f, 392.f, 0.18f, W::Square);
    s.Hold(0.f, 0.45f, 466.f, 0.16f, W::Square);
    s.Hold(0.f, 0.45f, 196.f, 0.1f, W::Saw);
    return s.Finish();
  }
  return {};
}

std::map<std::string, engine::Preload<std::vector<int16_t>>, std::less<>>& MusicPreloads() {
  static std::map<std::string, engine::Preload<std::vector<int16_t>>, std::less<>> preloads;
  return preloads;
}

// The mini-games' loops are composed when their scene is built, behind the loading bar; one
// started on its own has its loop composed first.
std::vector<std::string> StartLoops(std::string_view startSceneLoop) {
  std::vector<std::string> loops;
  if (!startSceneLoop.empty()) loops.emplace_back(startSceneLoop);
  loops.emplace_back("Music/Hub");
  loops.emplace_back(AudioClipCatalog::kLoadingMusic);
  return loops;
}

void StartComposing(const std::string& name) {
  engine::Preload<std::vector<int16_t>>& preload = MusicPreloads()[name];
  if (preload.pending()) return;
  preload.Start([loop = name] { return MusicLoops::Make(loop); });
}

// Loops promised by DeferMusic and not yet started, in order.
std::vector<std::string>& Deferred() {
  static std::vector<std::string> deferred;
  return deferred;
}

bool IsDeferred(std::string_view name) {
  return std::find(Deferred().begin(), Deferred().end(), name) != Deferred().end();
}

const Recipe* FindRecipe(std::string_view name) {
  for (const Recipe& r : kHubClips) {
    if (r.name == name) return &r;
  }
  for (const Recipe& r : kSoundClips) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// Resampled by linear interpolation.
std::vector<int16_t> Retune(const std::vector<int16_t>& in, float pitch) {
  if (pitch == 1.f || in.size() < 2) return in;
  const size_t count = static_cast<size_t>(std::floor((in.size() - 1) / pitch)) + 1;
  std::vector<int16_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    const float at = i * pitch;
    const size_t k = static_cast<size_t>(at);
    const float f = at - k;
    const float b = k + 1 < in.size() ? in[k + 1] : in[k];
    out[i] = static_cast<int16_t>(std::lround(in[k] + (b - in[k]) * f));
  }
  return out;
}

}  // namespace

std::vector<int16_t> AudioClipCatalog::Make(std::string_view name) {
  std::vector<int16_t> samples = MakeEffect(name);
  if (!samples.empty()) return samples;
  // Sounded before its turn: composed now (behind any loop started before it).
  if (IsDeferred(name)) ComposeDeferredMusic();
  if (auto it = MusicPreloads().find(name); it != MusicPreloads().end()) {
    if (std::optional<std::vector<int16_t>> composed = it->second.Take()) return std::move(*composed);
  }
  samples = MusicLoops::Make(name);
  if (!samples.empty()) return samples;
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) return {};
  engine::AudioClip* source = engine::AudioClipLibrary::Find(recipe->source);
  return source ? Retune(source->samples(), recipe->pitch) : std::vector<int16_t>{};
}

void AudioClipCatalog::InstallProvider() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  engine::AudioClipLibrary::SetProvider([](std::string_view name) { return Make(name); });
}

engine::AudioClip* AudioClipCatalog::Find(std::string_view name) {
  // Every clip lives in the engine's library, made once on first use, so a source holding one
  // never sees it replaced, and any source can play a game clip by its name.
  InstallProvider();
  // A tune still being composed on the preload worker (or a clip made from one) is handed out
  // at once and made when first sounded: a scene is built, and its first frame shown, without
  // waiting for music nobody hears yet (the sound device opens after the first frame).
  const Recipe* recipe = FindRecipe(name);
  const std::string_view tune = recipe ? std::string_view(recipe->source) : name;
  const auto promised = [](std::string_view loop) {
    if (IsDeferred(loop)) return true;
    auto it = MusicPreloads().find(loop);
    return it != MusicPreloads().end() && it->second.pending();
  };
  if (promised(tune)) {
    return engine::AudioClipLibrary::FindOrAddLater(name, [clip = std::string(name)] { return Make(clip); });
  }
  return engine::AudioClipLibrary::Find(name);
}

void AudioClipCatalog::PrepareMusicInBackground(std::string_view startSceneLoop) {
  for (const std::string& name : StartLoops(startSceneLoop)) StartComposing(name);
}

void AudioClipCatalog::DeferMusic(std::string_view startSceneLoop) {
  for (std::string& name : StartLoops(startSceneLoop)) {
    if (!IsDeferred(name)) Deferred().push_back(std::move(name));
  }
}

void AudioClipCatalog::ComposeDeferredMusic() {
  for (const std::string& name : Deferred()) StartComposing(name);
  Deferred().clear();
}

std::vector<std::string> AudioClipCatalog::Names() {
  std::vector<std::string> names;
  for (const Recipe& r : kHubClips) names.emplace_back(r.name);
  for (const Recipe& r : kSoundClips) names.emplace_back(r.name);
  for (const char* n : {kEngineLoop, kEngineLoopMid, kEngineLoopHigh, kTyreSqueal, kCrossingBell, kCountdownTick, kCountdownGo, kHorn, kLoadingMusic,
                        kDriftMusic, kPickupMusic, kBallRaceMusic, kWheelScaleMusic, kMatch3DMusic}) {
    names.emplace_back(n);
  }
  return names;
}

std::string_view AudioClipCatalog::SoundClipName(GameSoundType type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= kGameSoundTypeCount) return {};
  return kSoundClips[index].name;
}

}  // namespace Rovanta
