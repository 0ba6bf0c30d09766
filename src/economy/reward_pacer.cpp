#include "economy/reward_pacer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/store/save_store.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace Rovanta {

namespace {

constexpr const char* kSeenKey = "RewardSeen";

constexpr std::array<const char*, RewardPacer::kOfferCount> kNames = {
    "Pack1", "Pack2", "Pack3", "Spin", "CoinBuff", "SuperRoadster"};

// Chosen with the balance simulator (docs/balance.md) so that a player who takes every free
// reward the moment it is offered earns about a quarter more income in a week than one who
// takes none. A week of six 10-minute sessions a day, each with its 90 minutes of offline
// income, pays about 70 hours of income; the packs pay 5, 10 and 24 hours, so they rest for
// weeks and a new player's packs fill one after another (kFirstRests); a spin pays 10 to 120
// minutes of income or a boost, the boosts a few minutes of faster laps.
constexpr std::array<int, RewardPacer::kOfferCount> kCooldowns = {
    7 * 86400,   // Pack1: 5 hours of income
    21 * 86400,  // Pack2: 10 hours
    42 * 86400,  // Pack3: 24 hours
    8 * 3600,    // Spin
    30 * 60,     // CoinBuff: counted from the start of its two minutes
    60 * 60,     // SuperRoadster
};
// The rest each offer starts with on a new save: the packs are not all free in the first
// minute of the game.
constexpr std::array<int, RewardPacer::kOfferCount> kFirstRests = {
    1 * 86400, 7 * 86400, 14 * 86400, 0, 0, 0,
};

size_t Index(RewardOffer offer) { return static_cast<size_t>(offer); }

// What was read from the store, counted down since.
struct PacerState {
  bool loaded = false;
  int64_t seen = 0;      // the high-water mark: the latest wall time seen
  int64_t lastSave = 0;  // the wall time of the last write
  double played = 0;     // the engine's unscaled time at the last look
  double playedLeft = 0; // time played behind the mark, not yet counted (under a second)
  std::array<int64_t, RewardPacer::kOfferCount> left{};
};
PacerState state_;

}  // namespace

int RewardPacer::CooldownSeconds(RewardOffer offer) { return kCooldowns[Index(offer)]; }
int RewardPacer::FirstRestSeconds(RewardOffer offer) { return kFirstRests[Index(offer)]; }

std::string RewardPacer::Key(RewardOffer offer) {
  return std::string("RewardWait_") + kNames[Index(offer)];
}

void RewardPacer::Observe() {
  const int64_t now = engine::Clock::Now().unixSeconds;
  const double played = engine::Time::unscaledTime();
  if (!state_.loaded) {
    state_ = PacerState{};
    state_.loaded = true;
    state_.played = played;
    const auto seen = engine::SaveStore::TryLoad<engine::DateTime>(kSeenKey);
    state_.seen = seen && engine::Clock::InRange(*seen) ? seen->unixSeconds : now;
    // A mark more than a day ahead is a clock fault: it comes back to the clock.
    if (state_.seen - now > kMaxCountedGap) state_.seen = now;
    state_.lastSave = now;
    if (!engine::SaveStore::KeyExists(kSeenKey)) {
      // A new save: the first rests, stored at once.
      for (size_t i = 0; i < kOfferCount; ++i) state_.left[i] = kFirstRests[i];
      Save();
      return;
    }
    for (size_t i = 0; i < kOfferCount; ++i) {
      const std::string key = Key(static_cast<RewardOffer>(i));
      const auto left = engine::SaveStore::TryLoad<int>(key);
      if (!left) continue;
      if (*left < 0 || *left > kCooldowns[i]) {
        engine::SaveStore::SetAside(key, "a rest longer than the offer's cooldown");
        continue;
      }
      state_.left[i] = *left;
    }
  }
  const double playedNow = std::max(0.0, played - state_.played);
  state_.played = played;
  int64_t counted = 0;
  if (now >= state_.seen) {
    counted = std::min<int64_t>(now - state_.seen, kMaxCountedGap);
    state_.seen = now;
    state_.playedLeft = 0;
  } else if (state_.seen - now > kMaxCountedGap) {
    // A clock fault: the mark comes back to the clock, and the count goes on from there.
    state_.seen = now;
    state_.playedLeft = 0;
  } else {
    // Set back: the time played counts, whole seconds of it.
    state_.playedLeft += playedNow;
    counted = static_cast<int64_t>(std::floor(state_.playedLeft));
    state_.playedLeft -= static_cast<double>(counted);
  }
  if (counted > 0) {
    for (int64_t& left : state_.left) left = std::max<int64_t>(0, left - counted);
  }
  if (now - state_.lastSave >= kSaveInterval || now < state_.lastSave) Save();
}

int RewardPacer::SecondsLeft(RewardOffer offer) {
  if (unlimited) return 0;
  Observe();
  return static_cast<int>(state_.left[Index(offer)]);
}

void RewardPacer::Take(RewardOffer offer) {
  if (unlimited) return;
  Observe();
  state_.left[Index(offer)] = kCooldowns[Index(offer)];
  Save();
}

void RewardPacer::Save() {
  if (!state_.loaded) return;
  engine::SaveStore::Transaction save;
  engine::SaveStore::Save<engine::DateTime>(kSeenKey, engine::DateTime{state_.seen});
  for (size_t i = 0; i < kOfferCount; ++i) {
    const std::string key = Key(static_cast<RewardOffer>(i));
    if (state_.left[i] > 0) {
      engine::SaveStore::Save<int>(key, static_cast<int>(state_.left[i]));
    } else if (engine::SaveStore::KeyExists(key)) {
      engine::SaveStore::DeleteKey(key);
    }
  }
  save.Commit();
  state_.lastSave = engine::Clock::Now().unixSeconds;
}

void RewardPacer::Reset() { state_ = PacerState{}; }

std::string RewardPacer::CountdownText(int seconds) {
  seconds = std::max(seconds, 0);
  const int days = seconds / 86400;
  const int hours = seconds / 3600 % 24;
  const int minutes = seconds / 60 % 60;
  const int secs = seconds % 60;
  if (days > 0) return fmt::format("{}d {:02d}h", days, hours);
  if (seconds >= 3600) return fmt::format("{}:{:02d}:{:02d}", hours, minutes, secs);
  if (seconds >= 60) return fmt::format("{}:{:02d}", minutes, secs);
  return fmt::format("{}s", secs);
}

}  // namespace Rovanta
