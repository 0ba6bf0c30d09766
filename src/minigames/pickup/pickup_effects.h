#pragma once
// The run's feedback in one place: the sounds of its events through the scene's SoundManager,
// and the short particle bursts of a crash and a win.

#include "engine/math/math.h"
#include "services/game_sound_type.h"

namespace engine {
class GameObject;
}

class PickupEffects {
 public:
  // Makes the run's clips while the scene builds, so that a first crash or honk (inside a
  // physics step) does not synthesise its sound there.
  static void PrepareSounds();
  // Nothing when the scene has no SoundManager or the sound is off.
  static void PlaySound(Rovanta::GameSoundType type, float volume);
  // A clip of the game's catalogue by name (the tyre squeal, say).
  static void PlayClip(const char* clip, float volume);
  // Smoke and sparks at a crash; they go by themselves.
  static void Crash(const engine::Vector3& at);
  // The finish celebration: confetti bursts that keep coming for a few seconds. Built as the
  // finish effect template.
  static void BuildFinishEffect(engine::GameObject& root);
};
