#include "services/audio_clip_catalog.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/core/log.h"

namespace Rovanta {

namespace {

struct Recipe {
  std::string_view name;
  std::string_view source;  // engine clip it is made from
  float pitch;              // playback-rate factor: above 1 higher and shorter
};

// The GameConfig clips.
constexpr Recipe kHubClips[] = {
    {"Audio/Bgm", "Synth/Music", 1.f},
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

engine::AudioClip* AudioClipCatalog::Find(std::string_view name) {
  // Clips live for the process in the engine's library; each of ours is registered once, so a
  // source holding one never sees it replaced.
  static std::map<std::string, engine::AudioClip*, std::less<>> made;
  if (auto it = made.find(name); it != made.end()) return it->second;
  const Recipe* recipe = FindRecipe(name);
  if (!recipe) return engine::AudioClipLibrary::Find(name);
  engine::AudioClip* source = engine::AudioClipLibrary::Find(recipe->source);
  if (!source) return nullptr;  // the library has logged it
  engine::AudioClip* clip = engine::AudioClipLibrary::Register(
      std::string(name), Retune(source->samples(), recipe->pitch));
  made.emplace(std::string(name), clip);
  return clip;
}

std::string_view AudioClipCatalog::SoundClipName(GameSoundType type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= kGameSoundTypeCount) return {};
  return kSoundClips[index].name;
}

}  // namespace Rovanta
