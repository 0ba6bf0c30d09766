#pragma once
// The sounds of the race's events, in one place: each event plays through the scene's sound
// manager when there is one (and the sound setting is on), and nothing otherwise.

namespace WheelScale {

class WheelScaleSounds {
 public:
  enum class Event { Go, Boost, Windmill, WallCrash, Win, Loss };
  static void Play(Event event);
};

}  // namespace WheelScale
