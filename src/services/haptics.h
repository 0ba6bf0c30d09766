#pragma once
// Haptic pulses for the mini-games, following the player's "Vibrate" setting (preference int,
// on when above 0, on when absent). This platform has no vibrator: a pulse is only a log line
// in debug builds.

#include <string>

namespace Rovanta {

class Haptics {
 public:
  static inline const std::string VIBRATE = "Vibrate";

  static bool GetIsVibrate();
  static void SetIsVibrate(bool isVibrate);

  // True when the pulse went out (vibration on), false when the setting held it back.
  static bool LightImpact();
  static bool HeavyImpact();

 private:
  static bool Pulse(const char* kind);
};

}  // namespace Rovanta
