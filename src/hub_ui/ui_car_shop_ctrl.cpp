/*
 * Lists cars for sale ahead of owned ones, refreshes just that first group, and on closing at
 * tutorial stage 1 has the HUD run its next step.
 */
#include "hub_ui/ui_car_shop_ctrl.h"

#include "engine/store/player_prefs.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

void UICarShopCtrl::UpdateAllItem() {
  FillRows(buyList, sortOwnList, [this](CarItem& row, const car& info) { row.Init(info, this); });
}

void UICarShopCtrl::UpdateAllBuyStatus() { RefreshRows(buyList.size()); }

void UICarShopCtrl::OnBtnCloseClick() {
  gameObject()->SetActive(false);
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == 1 && UIMgr::instance) {
    UIMgr::instance->GuideTipsOneCircle();
  }
}

}  // namespace Rovanta
