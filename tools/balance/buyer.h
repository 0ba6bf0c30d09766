#pragma once
// The player's choice of what to buy next, made from what the game shows: the prices in the
// shop and the upgrade panels, and the income per second the HUD shows, before and after each
// possible purchase. Prices, incomes and levels come from the game's own tables, stores and
// income estimate at every call.

#include <optional>
#include <string>
#include <vector>

#include "hub_ui/item_type.h"

namespace balance {

enum class Policy {
  Ratio,  // the most income per second for each gold spent, among what the gold buys now
  Wait,   // the soonest paid back, counting the wait for the gold: wait + price / income added
  Saver,  // saves for the next car of the shop and buys nothing else until all are owned
  Track,  // as Wait, but judges a purchase by what it adds on the track (the lap rate in full
          // precision), not by the HUD's estimate
};

struct Purchase {
  enum class Kind { Car, Profit, Oil, Speed };
  Kind kind = Kind::Car;
  int carID = 0;
  int rank = 0;
  int level = 0;             // the level the upgrade reaches; 0 for a car
  std::string cost;          // plain digits
  double costValue = 0;      // the same, as a number, for comparing
  double gain = 0;           // income per second added, as the HUD shows it
  double trackGain = 0;      // income per second added on the track (the lap rate unrounded)
};

const char* KindName(Purchase::Kind kind);
Rovanta::ItemType ItemTypeOf(Purchase::Kind kind);

// Gold strings as numbers, for ranking purchases only (gold itself stays in digit strings).
double GoldValue(const std::string& gold);

class Buyer {
 public:
  explicit Buyer(Policy policy) : policy_(policy) {}

  // Every purchase the shop and the panels offer now, with its income gain.
  static std::vector<Purchase> Options();
  // What the policy buys next, given the gold and the income per second; none when nothing is
  // worth buying. The caller buys it once the gold covers its cost.
  std::optional<Purchase> Choose(const std::string& gold, const std::string& income) const;

 private:
  Policy policy_;
};

}  // namespace balance
