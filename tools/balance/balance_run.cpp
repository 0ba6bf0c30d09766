/*
 * Plays the game's economy without a window onto it: a simulated hand taps in the running engine,
 * and the state is read back from DataMgr and ProjectMgr. One Play repeats sessions over several
 * days, letting a Buyer choose the purchases and writing timeline, purchase, session and summary
 * tables; the other carries out a fixed list of steps that ReadPlan has parsed. Both advance
 * through Step, so the frame counter is the single measure of play time, including the frames the
 * hand's taps take. Between sessions the application is paused and the clock moved on, which is
 * what the game sees as time away.
 */
#include "balance_run.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/engine.h"
#include "engine/time/clock.h"
#include "hub/project_mgr.h"

namespace balance {

using Rovanta::DataMgr;
using Rovanta::GoldStringUtil;
using Rovanta::ProjectMgr;

namespace {

// Falls back to "0" while no DataMgr exists, so a row can still be written then.
std::string Gold() { return DataMgr::instance ? DataMgr::instance->GetGold() : "0"; }

std::string Income() {
  return ProjectMgr::instance ? ProjectMgr::instance->GetCarSecondProfit() : "0";
}

// log10 of a gold string; -1 for zero, so plots on a log scale keep the row.
double Log10(const std::string& gold) {
  const double v = GoldValue(gold);
  return v > 0 ? std::log10(v) : -1.0;
}

size_t OwnedCars() { return DataMgr::instance ? DataMgr::instance->GetOwnCarList().size() : 0; }

// Asks the game's data whether a purchase took effect rather than relying on the taps. For an
// upgrade, p.level is the level reached: with level 5 wanted, a stored 5 or 6 counts as bought and
// 4 does not.
bool Bought(const Purchase& p) {
  DataMgr& data = *DataMgr::instance;
  switch (p.kind) {
    case Purchase::Kind::Car: {
      const auto owned = data.GetOwnCarList();
      return std::find(owned.begin(), owned.end(), p.carID) != owned.end();
    }
    case Purchase::Kind::Profit:
      return data.GetProfitAddLv(p.carID) >= p.level;
    case Purchase::Kind::Oil:
      return data.GetOilAddLv(p.carID) >= p.level;
    case Purchase::Kind::Speed:
      return data.GetSpeedAddLv(p.carID) >= p.level;
  }
  return false;
}

// Gold divided by the income per second of the moment: 1200 gold at 10 a second counts as 120
// seconds. This keeps early and late sessions comparable although the amounts grow.
struct IncomeSeconds {
  double laps = 0;
  double offline = 0;
  double rewards = 0;
};

}  // namespace

// Appends the steps of a plan file to `plan`; on an error the steps read before it stay there.
// Text after # is dropped and blank lines are skipped, while the line number still counts them for
// the messages.
bool ReadPlan(const std::string& path, std::vector<PlanStep>* plan, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = fmt::format("{}: cannot be read", path);
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    PlanStep step;
    if (!(words >> step.frame)) {
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      *error = fmt::format("{}:{}: a step starts with its frame number", path, number);
      return false;
    }
    words >> step.action >> step.argument;
    // car, take and end ignore an argument; away only needs one to be present, and it is turned
    // into a number when the step is played.
    const bool known = step.action == "car" || step.action == "take" || step.action == "end" ||
                       (step.action == "all" && (step.argument == "profit" ||
                                                 step.argument == "oil" ||
                                                 step.argument == "speed")) ||
                       (step.action == "away" && !step.argument.empty());
    // Equal frames are accepted and play in file order; only a step earlier than its predecessor
    // is refused.
    if (!known || (!plan->empty() && step.frame < plan->back().frame)) {
      *error = fmt::format("{}:{}: not a step in frame order: '{}'", path, number, line);
      return false;
    }
    plan->push_back(step);
  }
  return true;
}

// The hand runs its frames through Step so that they are counted and sampled like the others. The
// callback holds `this`, so the object must stay at its address while the hand is in use.
BalanceRun::BalanceRun(engine::Engine& engine)
    : engine_(engine), hand_([this] { Step(); }) {}

void BalanceRun::Step() {
  engine_.RunFrame(kFrame);
  ++frames_;
  // Samples once per minute of the session. The row at the session's full length is left to Play,
  // which writes its own closing row, and a tap running past the end adds none.
  const long inSession = frames_ - sessionFirstFrame_;
  if (timeline_.is_open() && inSession < sessionFrames_ && inSession % (60 * kFramesPerSecond) == 0) {
    Sample();
  }
}

// Simulated time since the first session began, not the computer's clock: the session's planned
// start plus the frames played in it.
double BalanceRun::WallSeconds() const {
  return sessionWallStart_ + static_cast<double>(frames_ - sessionFirstFrame_) / kFramesPerSecond;
}

void BalanceRun::Sample() {
  const std::string gold = Gold();
  const std::string income = Income();
  const double wall = WallSeconds();
  timeline_ << fmt::format("{:.1f},{:.5f},{:.1f},{},{:.4f},{:.4f},{},{},{},{}\n", wall, wall / 86400.0,
                           static_cast<double>(frames_) / kFramesPerSecond, session_, Log10(gold),
                           Log10(income), OwnedCars(), purchases_, gold, income);
}

void BalanceRun::Background() {
  engine_.SetApplicationPaused(true);
  pausedAt_ = engine::Clock::Now().unixSeconds;
}

void BalanceRun::Foreground(int64_t secondsAway) {
  // The real wall clock runs on while the simulation works; the game must see exactly the
  // time away the pattern says.
  const int64_t passed = engine::Clock::Now().unixSeconds - pausedAt_;
  // With 7200 seconds wanted and 3 already passed since the pause, the clock moves by 7197. This
  // has to happen before the resume, when the game learns how long it was away.
  engine::Clock::AddOffsetSeconds(secondsAway - passed);
  engine_.SetApplicationPaused(false);
}

bool BalanceRun::Play(Policy policy, const SessionPattern& pattern, const std::string& prefix) {
  timeline_.open(prefix + "_timeline.csv");
  std::ofstream purchases(prefix + "_purchases.csv");
  std::ofstream sessions(prefix + "_sessions.csv");
  if (!timeline_ || !purchases || !sessions) return false;
  timeline_ << "wall_s,day,play_s,session,gold_log10,income_log10,cars,purchases,gold,income\n";
  purchases << "wall_s,day,play_s,session,kind,car,rank,level,cost,cost_log10,gain_log10,"
               "income_log10,gold_log10,cars\n";
  sessions << "session,day,wall_s,purchases,offline_log10,offline,spent,gold_start_log10,"
              "gold_end_log10,income_end_log10,cars,lap_income_s,offline_income_s,"
              "reward_income_s\n";

  const Buyer buyer(policy);
  const long sessionFrames = std::lround(pattern.sessionMinutes * 60 * kFramesPerSecond);
  sessionFrames_ = sessionFrames;
  double lastEnd = 0;
  for (int day = 0; day < pattern.days; ++day) {
    for (int s = 0; s < pattern.sessionsPerDay; ++s) {
      // Day 1, session 2 with 4 hours between sessions starts at 86400 + 28800 = 115200 seconds.
      const double wallStart = day * 86400.0 + s * pattern.hoursBetween * 3600.0;
      // The first session has no pause before it to end. For later ones the time away runs from
      // the real end of the last session: ending at 600 and starting at 14400 gives 13800 seconds.
      if (session_ > 0) Foreground(std::llround(wallStart - lastEnd));
      sessionWallStart_ = wallStart;
      sessionFirstFrame_ = frames_;
      const std::string goldStart = Gold();
      long sessionPurchases = 0;
      double spent = 0;
      std::string offline = "0";
      // Gold in seconds of the HUD's income at the time: what the laps paid (between two looks),
      // the offline panel and the free rewards.
      IncomeSeconds counted;
      double lastGold = GoldValue(goldStart);
      Sample();

      long nextLook = 0;
      while (frames_ - sessionFirstFrame_ < sessionFrames) {
        if (frames_ - sessionFirstFrame_ < nextLook) {
          Step();
          continue;
        }
        // Set before acting, so a look that buys nothing waits kLookFrames; the branches that want
        // another look at once overwrite it.
        nextLook = frames_ - sessionFirstFrame_ + kLookFrames;
        const double rate = GoldValue(Income());
        const auto per = [rate](double gold) { return rate > 0 ? gold / rate : 0.0; };
        counted.laps += per(GoldValue(Gold()) - lastGold);
        lastGold = GoldValue(Gold());
        if (std::string taken = hand_.TakeOffline(); !taken.empty()) {
          offline = GoldStringUtil::NumberStringPlus(offline, taken);
          counted.offline += per(GoldValue(taken));
          // Read again after the taking, or the next look would count the offline gold as lap
          // income too.
          lastGold = GoldValue(Gold());
          continue;
        }
        if (takeRewards_ && hand_.TakeFreeRewards() > 0) {
          counted.rewards += per(GoldValue(Gold()) - lastGold);
          lastGold = GoldValue(Gold());
          nextLook = frames_ - sessionFirstFrame_;
          continue;
        }
        const std::string gold = Gold();
        // Tracks the longest stretch of the first hour of play in which no purchase with a gain
        // was affordable. Each look that finds one restarts the stretch.
        if (frames_ <= kFirstHourFrames) {
          const double goldValue = GoldValue(gold);
          const auto options = Buyer::Options();
          const bool any = std::any_of(options.begin(), options.end(), [&](const Purchase& p) {
            return p.gain > 0 && p.costValue <= goldValue;
          });
          if (any) deadSince_ = frames_;
          longestDead_ = std::max(longestDead_, frames_ - deadSince_);
        }
        const auto choice = buyer.Choose(gold, Income());
        // A choice that is still too expensive is saved for: nothing cheaper is bought instead,
        // and the buyer is asked afresh at the next look.
        if (!choice || !GoldStringUtil::CompareGoldString(gold, choice->cost)) continue;
        if (choice->kind == Purchase::Kind::Car) {
          hand_.BuyCar(choice->carID);
        } else {
          hand_.Upgrade(ItemTypeOf(choice->kind), choice->carID);
        }
        // Taken even if the purchase failed, so that gold spent never shows up as negative lap
        // income.
        lastGold = GoldValue(Gold());
        if (!Bought(*choice)) continue;
        ++purchases_;
        ++sessionPurchases;
        spent += choice->costValue;
        nextLook = frames_ - sessionFirstFrame_;  // look again at once
        const double wall = WallSeconds();
        purchases << fmt::format(
            "{:.1f},{:.5f},{:.1f},{},{},{},{},{},{},{:.4f},{:.4f},{:.4f},{:.4f},{}\n", wall,
            wall / 86400.0, static_cast<double>(frames_) / kFramesPerSecond, session_,
            KindName(choice->kind), choice->carID, choice->rank, choice->level, choice->cost,
            std::log10(choice->costValue), choice->gain > 0 ? std::log10(choice->gain) : -1.0,
            Log10(Income()), Log10(Gold()), OwnedCars());
      }
      Sample();
      const double rate = GoldValue(Income());
      if (rate > 0) counted.laps += (GoldValue(Gold()) - lastGold) / rate;
      sessions << fmt::format(
          "{},{},{:.1f},{},{:.4f},{:.6e},{:.6e},{:.4f},{:.4f},{:.4f},{},{:.1f},{:.1f},{:.1f}\n",
          session_, day, wallStart, sessionPurchases, Log10(offline), GoldValue(offline), spent,
          Log10(goldStart), Log10(Gold()), Log10(Income()), OwnedCars(), counted.laps,
          counted.offline, counted.rewards);
      // Taps can carry a session past its planned length, so the end comes from the frames really
      // played.
      lastEnd = WallSeconds();
      Background();
      ++session_;
    }
  }
  timeline_.close();
  std::ofstream summary(prefix + "_summary.csv");
  summary << "first_hour_dead_s,rewards\n" << fmt::format("{:.1f},{}\n", firstHourDeadSeconds(),
                                                          takeRewards_ ? 1 : 0);
  return purchases.good() && sessions.good() && summary.good();
}

// Plays the steps in order and stops with a message at the first car or take step that fails. A
// step whose frame has already passed, because earlier taps ran over it, starts at once.
bool BalanceRun::Play(const std::vector<PlanStep>& plan, std::string* error) {
  for (const PlanStep& step : plan) {
    while (frames_ < step.frame) Step();
    // The frames up to this step have run by now, so an end step also sets how long play goes on
    // after the last action.
    if (step.action == "end") break;
    if (step.action == "car") {
      int next = -1;
      // A copy, so its size can be compared with the list after the purchase.
      const auto owned = DataMgr::instance->GetOwnCarList();
      for (const Rovanta::car& row : Rovanta::ConfigMgr::instance->carList()) {
        if (std::find(owned.begin(), owned.end(), row.id) == owned.end()) {
          next = row.id;
          break;
        }
      }
      // Fails when every car is owned, when the hand cannot buy, or when the taps went through but
      // the list of owned cars did not grow.
      if (next < 0 || !hand_.BuyCar(next) || DataMgr::instance->GetOwnCarList().size() == owned.size()) {
        *error = fmt::format("frame {}: the first car of the shop could not be bought", step.frame);
        return false;
      }
    } else if (step.action == "all") {
      const Rovanta::ItemType kind = step.argument == "oil"     ? Rovanta::ItemType::Oil
                                     : step.argument == "speed" ? Rovanta::ItemType::Speed
                                                                : Rovanta::ItemType::Profit;
      hand_.UpgradeAll(kind, kUpgradeAllFrames);
    } else if (step.action == "away") {
      // As a scenario's pause, clock and resume lines do it.
      engine_.SetApplicationPaused(true);
      // The argument is in minutes and may be a fraction: 120 adds 7200 seconds, 0.5 adds 30. No
      // frame runs between pause and resume.
      engine::Clock::AddOffsetSeconds(std::llround(std::stod(step.argument) * 60.0));
      engine_.SetApplicationPaused(false);
    } else if (step.action == "take") {
      if (hand_.TakeOffline().empty()) {
        *error = fmt::format("frame {}: no offline income to take", step.frame);
        return false;
      }
    }
  }
  return true;
}

}  // namespace balance
