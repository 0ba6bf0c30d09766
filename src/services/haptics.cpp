/*
 * Sends both impact strengths through Pulse, which reads the stored setting afresh each time, so a
 * switch made by SetIsVibrate counts from the very next call.
 */
#include "services/haptics.h"

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"

namespace Rovanta {

bool Haptics::GetIsVibrate() { return engine::PlayerPrefs::GetInt(VIBRATE, 1) > 0; }

void Haptics::SetIsVibrate(bool isVibrate) {
  engine::PlayerPrefs::SetInt(VIBRATE, isVibrate ? 1 : 0);
}

bool Haptics::LightImpact() { return Pulse("light"); }

bool Haptics::HeavyImpact() { return Pulse("heavy"); }

bool Haptics::Pulse(const char* kind) {
  if (!GetIsVibrate()) return false;
#ifndef NDEBUG
  engine::Log("haptics: {} pulse", kind);
#endif
  return true;
}

}  // namespace Rovanta
