// Haptic pulses follow the "Vibrate" preference, stored as the pick-up run stores it.

#include "services/haptics.h"

#include <gtest/gtest.h>

#include "engine/store/player_prefs.h"
#include "engine/testing/test_world.h"

using Rovanta::Haptics;

// Any value above zero counts as on, and so does a key that was never set. Since -1 marks "never
// set" in this table, the negative case uses -3. Each impact call returns whether its pulse went
// out.
TEST(HapticsSetting, PulsesGoOutOnlyWhileVibrateIsOn) {
  struct Case {
    const char* name;
    int stored;  // -1: never set
    bool on;
  };
  const Case cases[] = {{"never set", -1, true},
                        {"on", 1, true},
                        {"off", 0, false},
                        {"any positive value", 2, true},
                        {"negative", -3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TestWorld world;
    if (c.stored != -1) engine::PlayerPrefs::SetInt("Vibrate", c.stored);
    EXPECT_EQ(Haptics::GetIsVibrate(), c.on);
    EXPECT_EQ(Haptics::LightImpact(), c.on);
    EXPECT_EQ(Haptics::HeavyImpact(), c.on);
  }
}

TEST(HapticsSetting, TheToggleIsStoredAsAnInt) {
  engine::TestWorld world;
  Haptics::SetIsVibrate(false);
  // The fallback of -1 tells a stored 0 from a missing key, so this proves that switching off
  // really wrote the value.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 0);
  EXPECT_FALSE(Haptics::LightImpact());
  Haptics::SetIsVibrate(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vibrate", -1), 1);
  EXPECT_TRUE(Haptics::HeavyImpact());
}
