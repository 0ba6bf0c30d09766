#pragma once
// The game's clip names, every one made on first use (nothing is read from disk):
// - the GameConfig paths ("Audio/Bgm" is the hub's music, "Audio/Win", "Audio/Fall");
// - one "Sounds/<type>" clip per GameSoundType, from the engine's synthesised sounds, some
//   retuned so that related sounds stay apart;
// - the racing effects the mini-games add themselves (the k... names below): an engine hum and a
//   tyre squeal that loop, the countdown's tick and "GO!", a horn;
// - one music loop per scene ("Music/..."), composed by MusicLoops.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/game_sound_type.h"

namespace engine {
class AudioClip;
}

namespace Rovanta {

class AudioClipCatalog {
 public:
  // Looping effects: put them on an AudioSource with loop = true (a car's engine, a drift).
  static constexpr const char* kEngineLoop = "Sounds/EngineLoop";
  // The same engine revving higher: a car's speed crossfades the three.
  static constexpr const char* kEngineLoopMid = "Sounds/EngineLoopMid";
  static constexpr const char* kEngineLoopHigh = "Sounds/EngineLoopHigh";
  static constexpr const char* kTyreSqueal = "Sounds/TyreSqueal";
  // A level crossing's bell: two strokes a second.
  static constexpr const char* kCrossingBell = "Sounds/CrossingBell";
  // One-shots beyond the GameSoundType set.
  static constexpr const char* kCountdownTick = "Sounds/CountdownTick";
  static constexpr const char* kCountdownGo = "Sounds/CountdownGo";
  static constexpr const char* kHorn = "Sounds/Horn";

  // The scenes' music loops.
  static constexpr const char* kHubMusic = "Audio/Bgm";
  static constexpr const char* kLoadingMusic = "Music/Loading";
  static constexpr const char* kDriftMusic = "Music/Drift";
  static constexpr const char* kPickupMusic = "Music/Pickup";
  static constexpr const char* kBallRaceMusic = "Music/BallRace";
  static constexpr const char* kWheelScaleMusic = "Music/WheelScale";
  static constexpr const char* kMatch3DMusic = "Music/Match3D";

  // A game clip by name, through the engine's clip library (which also holds the engine's own);
  // nullptr (with a log line) for an unknown name.
  static engine::AudioClip* Find(std::string_view name);
  // Makes the engine's clip library ask the catalogue for names it does not know, so a plain
  // engine::AudioSource plays "Sounds/CountdownTick" by name. Find does it on first use; the app
  // does it at start-up.
  static void InstallProvider();

  // "Sounds/ButtonClick" for ButtonClick; empty for a value outside the enumeration.
  static std::string_view SoundClipName(GameSoundType type);

  // Composes the hub's and the loading scene's music on the preload worker (tens of
  // milliseconds a loop), after `startSceneLoop` if given (the loop of a mini-game the run
  // starts at); Find hands out a loop still being composed at once, and its samples are taken
  // when it is first sounded.
  static void PrepareMusicInBackground(std::string_view startSceneLoop = {});
  // The same loops, promised now and composed on the preload worker only from
  // ComposeDeferredMusic on (a window calls it after its first frame, so the composing does not
  // run beside the GL driver's load). Find hands them out at once as above; one sounded before
  // that call is composed then.
  static void DeferMusic(std::string_view startSceneLoop = {});
  static void ComposeDeferredMusic();

  // The samples of one of the catalogue's names; empty for any other name.
  static std::vector<int16_t> Make(std::string_view name);

  // Every name the catalogue makes (the tests play them all).
  static std::vector<std::string> Names();
};

}  // namespace Rovanta
