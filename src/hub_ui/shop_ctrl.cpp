/*
 * Sells gold packs priced in seconds of the hub's income. ButtonBuy checks the pack, the data
 * manager and the cooldown before it adds gold, and takes the offer only after that, so a refused
 * tap starts no cooldown.
 */
#include "hub_ui/shop_ctrl.h"

#include <string>

#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/reward_pacer.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "hub/project_mgr.h"

namespace Rovanta {

int ShopCtrl::PackSeconds(int ID) {
  switch (ID) {
    case 1:
      return 18000;  // 5 hours
    case 2:
      return 36000;  // 10 hours
    case 3:
      return 86400;  // 24 hours
    default:
      return 0;
  }
}

RewardOffer ShopCtrl::PackOffer(int ID) {
  // Other IDs fall to Pack1, so ButtonBuy rules out unknown packs through PackSeconds first.
  return ID == 3 ? RewardOffer::Pack3 : ID == 2 ? RewardOffer::Pack2 : RewardOffer::Pack1;
}

void ShopCtrl::ButtonBuy(int ID) {
  const int seconds = PackSeconds(ID);
  if (seconds == 0) {
    engine::LogWarning("ShopCtrl: no gold pack {}", ID);
    return;
  }
  if (!DataMgr::instance) return;
  const RewardOffer offer = PackOffer(ID);
  if (!RewardPacer::IsReady(offer)) {
    engine::Log("ShopCtrl: gold pack {} rests for {} s more", ID, RewardPacer::SecondsLeft(offer));
    return;
  }
  // Amounts are decimal strings: 25 a second in pack 1 gives 25 * 18000 = 450000.
  const std::string perSecond =
      ProjectMgr::instance ? ProjectMgr::instance->GetCarSecondProfit() : std::string("0");
  DataMgr::instance->SetGold(GoldStringUtil::NumberStringMulti(perSecond, std::to_string(seconds)),
                             false);
  RewardPacer::Take(offer);
  if (EventMgr::instance) EventMgr::instance->UpdateGoldEvent.Invoke(true);
}

}  // namespace Rovanta
