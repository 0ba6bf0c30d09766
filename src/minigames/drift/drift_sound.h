#pragma once
// The drift race's sounds by event, played through the scene's sound entry (silent while the
// player's sound switch is off, or in a scene without one). The countdown's tick and "GO!" are
// the shared countdown's own.

class DriftSound {
 public:
  enum class Event { Crash, Boost, Shove, Win, Loss };
  static void Play(Event event);
};
