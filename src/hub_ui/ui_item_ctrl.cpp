#include "hub_ui/ui_item_ctrl.h"

#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/store/player_prefs.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

void UIItemCtrl::UpdateAllItem() {
  FillRows(sortOwnList, buyList, [](ItemCtrl& row, const car& info) { row.Init(info); });
}

void UIItemCtrl::UpdateAllBuyStatus() { RefreshRows(sortOwnList.size()); }

void UIItemCtrl::OnBtnUpgradeAllClick() { StartSequence(UpgradeAll()); }

engine::Sequence UIItemCtrl::UpgradeAll() {
  if (!DataMgr::instance) co_return;
  // A snapshot: gold earned while the run goes on is not spent by it.
  std::string gold = DataMgr::instance->GetGold();
  for (size_t i = 0; i < sortOwnList.size() && i < carItemList.size(); ++i) {
    ItemCtrl* row = carItemList[i];
    if (!row) continue;
    const std::string price = row->GetPriceString();
    if (price == ItemCtrl::kMax || !GoldStringUtil::CompareGoldString(gold, price)) continue;
    // GoldCompute, unlike a bare subtraction, answers "0" when the price takes all of it.
    gold = GoldStringUtil::GoldCompute(gold, price, true);
    row->OnBtnUpgradeClick(false);
    co_await engine::WaitSeconds(kUpgradeAllStep);
  }
}

void UIItemCtrl::OnBtnCloseClick() {
  gameObject()->SetActive(false);
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == 2 && UIMgr::instance) {
    UIMgr::instance->GuideTipsChallenge();
  }
}

}  // namespace Rovanta
