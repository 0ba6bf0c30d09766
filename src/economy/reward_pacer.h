#pragma once
// Paces the free rewarded offers of the hub as an ad network paces its videos: after a gold
// pack, a roulette spin or a boost is taken, that offer rests for its cooldown before it is
// free again. The time left is stored, so a relaunch keeps it. It counts down by the wall clock
// against its high-water mark, the latest time it has seen: time past the mark counts, at most
// a day at one look, so a clock moved far ahead pays a long rest no faster than a day a look;
// while the clock stands behind the mark (set back) only the time played counts, so setting it
// back and forward again pays nothing twice, and the rest still runs; a mark more than a day
// ahead of the clock is a clock fault and comes back to the clock.

#include <array>
#include <cstdint>
#include <string>

namespace Rovanta {

enum class RewardOffer { Pack1, Pack2, Pack3, Spin, CoinBuff, SuperRoadster };

class RewardPacer {
 public:
  static constexpr int kOfferCount = 6;
  // The most one look at the clock counts: a longer absence counts as a day. A mark further
  // ahead of the clock than this is a clock fault.
  static constexpr int64_t kMaxCountedGap = 86400;
  // How often the time left is written back while the game runs (also at every take, pause
  // and quit): a kill loses at most this much of the count, to the player's cost.
  static constexpr int64_t kSaveInterval = 60;

  // Development runs (--dev): every offer is free at every tap.
  static inline bool unlimited = false;

  // Seconds an offer rests after it was taken, and the rest it starts with on a new save.
  static int CooldownSeconds(RewardOffer offer);
  static int FirstRestSeconds(RewardOffer offer);
  // The store key of an offer's time left ("RewardWait_Pack1", ...).
  static std::string Key(RewardOffer offer);

  // Seconds until the offer is free again; 0 when it is free now.
  static int SecondsLeft(RewardOffer offer);
  static bool IsReady(RewardOffer offer) { return SecondsLeft(offer) == 0; }
  // The offer was granted: its cooldown starts now (stored at once).
  static void Take(RewardOffer offer);
  // Writes the time left now (the app goes to the background or quits).
  static void Save();
  // Forgets what was read from the store (a new store, a test's fresh world).
  static void Reset();

  // The countdown a resting button shows: "59s", "4:05", "1:02:03", or "2d 03h".
  static std::string CountdownText(int seconds);

 private:
  static void Observe();
};

}  // namespace Rovanta
