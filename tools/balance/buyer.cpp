/*
 * Lists what the player could buy and picks one by policy. Options reads the car table, the prices
 * and the owned levels afresh at every call, and gives each purchase two gains: the change in the
 * HUD's estimate and the change in the track's lap rate. Choose turns the gold and income strings
 * into numbers and keeps the option with the lowest score. Nothing is bought here; a Purchase is a
 * proposal that the caller carries out.
 */
#include "buyer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "hub/project_mgr.h"

namespace balance {

using Rovanta::ConfigMgr;
using Rovanta::DataMgr;
using Rovanta::GoldStringUtil;
using Rovanta::ProjectMgr;

const char* KindName(Purchase::Kind kind) {
  switch (kind) {
    case Purchase::Kind::Car:
      return "car";
    case Purchase::Kind::Profit:
      return "profit";
    case Purchase::Kind::Oil:
      return "oil";
    case Purchase::Kind::Speed:
      return "speed";
  }
  return "?";
}

// A car has no upgrade panel and falls to the default, coming out as Profit, so a caller has to
// handle Kind::Car first.
Rovanta::ItemType ItemTypeOf(Purchase::Kind kind) {
  switch (kind) {
    case Purchase::Kind::Oil:
      return Rovanta::ItemType::Oil;
    case Purchase::Kind::Speed:
      return Rovanta::ItemType::Speed;
    default:
      return Rovanta::ItemType::Profit;
  }
}

double GoldValue(const std::string& gold) {
  // Leading zeros go first so that the digit count gives the magnitude. An empty or all-zero
  // string ends as 0 and never reaches stod.
  size_t first = gold.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  const std::string digits = gold.substr(first);
  // A double holds about 17 significant digits, so the rest only count as powers of ten:
  // 12345678901234567890 becomes 12345678901234567 times 10^3.
  const size_t head = std::min<size_t>(digits.size(), 17);
  return std::stod(digits.substr(0, head)) * std::pow(10.0, static_cast<double>(digits.size() - head));
}

namespace {

// The HUD's income share of one car at the given levels; none beyond the tables.
std::optional<std::string> Share(const ConfigMgr& config, int rank, int profitLv, int oilLv,
                                 int speedLv) {
  const auto profit = config.GetProfitAtt(rank, profitLv);
  const auto oil = config.GetOilAtt(rank, oilLv);
  const auto speed = config.GetSpeedAtt(rank, speedLv);
  // One missing table row is enough to give none, and Options then leaves the purchase out.
  if (!profit || !oil || !speed) return std::nullopt;
  return ProjectMgr::CarSecondProfit(*profit, *oil, *speed);
}

// What one car earns a second on the track at the given levels: lap profit times laps a second
// (a lap of 300 / speed s and a refuel of 6 s every oil / 300 laps), without rounding.
double TrackIncome(const ConfigMgr& config, int rank, int profitLv, int oilLv, int speedLv) {
  const auto profit = config.GetProfitAtt(rank, profitLv);
  const auto oil = config.GetOilAtt(rank, oilLv);
  const auto speed = config.GetSpeedAtt(rank, speedLv);
  // Keeps the divisions below away from zero. Here a missing row gives 0, not none as in Share.
  if (!profit || !oil || !speed || *oil <= 0 || *speed <= 0) return 0;
  // With speed 100 and oil 600 a lap takes 3 s, and a 6 s refuel every 2 laps adds 3 s more. A lap
  // profit of 1200 over these 6 s is 200 a second.
  const double lap = 300.0 / *speed + 1800.0 / *oil;
  return GoldValue(GoldStringUtil::FormatScientificString(*profit)) / lap;
}

}  // namespace

std::vector<Purchase> Buyer::Options() {
  std::vector<Purchase> options;
  if (!ConfigMgr::instance || !DataMgr::instance) return options;
  const ConfigMgr& config = *ConfigMgr::instance;
  DataMgr& data = *DataMgr::instance;
  const std::vector<int> owned = data.GetOwnCarList();
  const int top = config.GetMaxUpgradeLevel();
  for (const Rovanta::car& row : config.carList()) {
    const bool isOwned = std::find(owned.begin(), owned.end(), row.id) != owned.end();
    if (!isOwned) {
      const Rovanta::price* price = config.GetPriceByRank(row.rank);
      // A new car starts at level 0 in all three upgrades and earned nothing before, so its whole
      // share is its gain.
      const auto share = Share(config, row.rank, 0, 0, 0);
      if (!price || !share) continue;
      Purchase p;
      p.kind = Purchase::Kind::Car;
      p.carID = row.id;
      p.rank = row.rank;
      p.cost = GoldStringUtil::FormatScientificString(price->buy);
      p.costValue = GoldValue(p.cost);
      p.gain = GoldValue(*share);
      p.trackGain = TrackIncome(config, row.rank, 0, 0, 0);
      options.push_back(p);
      continue;
    }
    const int levels[3] = {data.GetProfitAddLv(row.id), data.GetOilAddLv(row.id),
                           data.GetSpeedAddLv(row.id)};
    const auto now = Share(config, row.rank, levels[0], levels[1], levels[2]);
    if (!now) continue;
    const double nowValue = GoldValue(*now);
    for (int k = 0; k < 3; ++k) {
      if (levels[k] >= top) continue;
      // The cost row is that of the level reached, not the current one: going from level 4 to 5 is
      // paid from row 5.
      const Rovanta::UpgradeCostClass* cost = config.GetUpgradeCostByRankAndLevel(row.rank, levels[k] + 1);
      if (!cost) continue;
      int next[3] = {levels[0], levels[1], levels[2]};
      next[k] += 1;
      const auto after = Share(config, row.rank, next[0], next[1], next[2]);
      if (!after) continue;
      Purchase p;
      // Car is 0 in Kind, so k = 0, 1, 2 become Profit, Oil, Speed. The order of levels, of the
      // cost choice below and of the enum must stay the same.
      p.kind = static_cast<Purchase::Kind>(k + 1);
      p.carID = row.id;
      p.rank = row.rank;
      p.level = next[k];
      p.cost = GoldStringUtil::FormatScientificString(
          k == 0 ? cost->profitCost : k == 1 ? cost->oilCost : cost->speedCost);
      p.costValue = GoldValue(p.cost);
      // A step too small to move the HUD's figure gives 0 here, while trackGain can still be
      // positive.
      p.gain = GoldValue(*after) - nowValue;
      p.trackGain = TrackIncome(config, row.rank, next[0], next[1], next[2]) -
                    TrackIncome(config, row.rank, levels[0], levels[1], levels[2]);
      options.push_back(p);
    }
  }
  return options;
}

std::optional<Purchase> Buyer::Choose(const std::string& gold, const std::string& income) const {
  const std::vector<Purchase> options = Options();
  const double goldValue = GoldValue(gold);
  const double rate = GoldValue(income);
  std::optional<Purchase> best;
  double bestScore = std::numeric_limits<double>::infinity();  // lower is better

  // The cheapest car not yet owned wins whatever the gold or its gain. With no car left to buy,
  // Saver falls through and is scored like Ratio.
  if (policy_ == Policy::Saver) {
    for (const Purchase& p : options) {
      if (p.kind == Purchase::Kind::Car && (!best || p.costValue < best->costValue)) best = p;
    }
    if (best) return best;
  }
  for (const Purchase& p : options) {
    // What the HUD would not show as a gain is not worth gold to a player who reads the HUD;
    // the track player goes by the track.
    const double gain = policy_ == Policy::Track ? p.trackGain : p.gain;
    if (gain <= 0) continue;
    double score;
    if (policy_ == Policy::Wait || policy_ == Policy::Track) {
      const double missing = std::max(0.0, p.costValue - goldValue);
      // With 400 gold, 50 a second and a price of 1000 that adds 20, the wait is 12 s and the
      // payback 50 s, so the score is 62. That beats an affordable 400 that adds 5, which scores
      // 80. Without income the wait is infinite.
      const double wait = missing <= 0 ? 0 : rate > 0 ? missing / rate
                                                     : std::numeric_limits<double>::infinity();
      score = wait + p.costValue / gain;
    } else {
      if (p.costValue > goldValue) continue;
      score = p.costValue / gain;
    }
    // The strict comparison keeps the earlier option on a tie, and an infinite score can never
    // win, so the result may be none.
    if (score < bestScore) {
      bestScore = score;
      best = p;
    }
  }
  return best;
}

}  // namespace balance
