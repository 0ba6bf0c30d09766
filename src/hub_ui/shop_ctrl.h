#pragma once
// The coin shop: three gold packs worth 5, 10 and 24 hours of the hub's income per second.

#include "economy/reward_pacer.h"
#include "engine/core/component.h"

namespace Rovanta {

class ShopCtrl : public engine::Component {
 public:
  // Adds the pack's gold (IDs 1, 2, 3) and tells the HUD, when the pack is free (it then rests
  // for its cooldown, RewardPacer); other IDs add nothing.
  void ButtonBuy(int ID);
  // The paced offer of pack `ID` (1, 2 or 3).
  static RewardOffer PackOffer(int ID);
  // Seconds of income in pack `ID`; 0 for no pack.
  static int PackSeconds(int ID);
};

}  // namespace Rovanta
