#pragma once
// A run of the real hub, headless at the game's own 1/60 s frames, played by a HubHand for a
// pattern of sessions or for a fixed plan of taps. Between sessions the app goes to the
// background and the wall clock the game reads moves on, so the game settles the offline
// income itself when the app comes back. What happened is written as CSV.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "buyer.h"
#include "hub_hand.h"

namespace engine {
class Engine;
}

namespace balance {

struct SessionPattern {
  int days = 7;
  int sessionsPerDay = 6;
  double sessionMinutes = 10;
  double hoursBetween = 3;  // from the start of one session of a day to the start of the next
};

// One step of a plan: at frame `frame` (counted from the first frame of the hub), do `action`:
// "car" (buy the first car of the shop), "all profit|oil|speed" (upgrade-all in that panel),
// "away MINUTES" (to the background, the clock forward, back), "take" (the offline panel's
// take button) or "end" (stop).
struct PlanStep {
  long frame = 0;
  std::string action;
  std::string argument;
};

// Reads a plan: one step a line, "FRAME ACTION [ARGUMENT]"; '#' starts a comment. False with a
// message naming the line when a line is not a step.
bool ReadPlan(const std::string& path, std::vector<PlanStep>* plan, std::string* error);

class BalanceRun {
 public:
  static constexpr float kFrame = 1.f / 60.f;
  static constexpr int kFramesPerSecond = 60;
  // How often an idle player looks at the gold again.
  static constexpr int kLookFrames = 30;
  // How long upgrade-all is left running before its panel closes.
  static constexpr int kUpgradeAllFrames = 60;

  explicit BalanceRun(engine::Engine& engine);

  // Plays the pattern with the policy; writes PREFIX_timeline.csv, PREFIX_purchases.csv and
  // PREFIX_sessions.csv. False when a file cannot be written.
  bool Play(Policy policy, const SessionPattern& pattern, const std::string& prefix);
  // Plays a plan. False (with a message) when a step cannot be done as a player would.
  bool Play(const std::vector<PlanStep>& plan, std::string* error);

  long frames() const { return frames_; }
  // The player also takes every paced free offer (gold packs, spins, boosts) when it is free.
  void SetTakeRewards(bool take) { takeRewards_ = take; }
  // The first hour of play time: how many frames a player is given, and the longest stretch of
  // it, in seconds, without an affordable purchase that the HUD shows as a gain.
  static constexpr long kFirstHourFrames = 3600L * kFramesPerSecond;
  double firstHourDeadSeconds() const { return longestDead_ / static_cast<double>(kFramesPerSecond); }

 private:
  void Step();
  void Background();
  void Foreground(int64_t secondsAway);
  double WallSeconds() const;
  void Sample();

  engine::Engine& engine_;
  HubHand hand_;
  long frames_ = 0;
  int64_t pausedAt_ = 0;  // the game's clock when the app went to the background

  // Set while a pattern plays.
  int session_ = 0;
  double sessionWallStart_ = 0;
  long sessionFirstFrame_ = 0;
  long sessionFrames_ = 0;
  long purchases_ = 0;
  bool takeRewards_ = false;
  long deadSince_ = 0;    // the frame since which nothing affordable shows a gain
  long longestDead_ = 0;  // in frames, within the first hour
  std::ofstream timeline_;
};

}  // namespace balance
