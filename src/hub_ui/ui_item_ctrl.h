#pragma once
// An upgrade panel (profit, oil or speed): a row per car of the car table, owned cars first and
// upgradable, the others greyed; an upgrade-all button buys one level for as many owned cars as
// the gold allows. Rows exist only while the panel is open.

#include "hub_ui/car_list_panel.h"
#include "hub_ui/item_ctrl.h"

namespace Rovanta {

class UIItemCtrl : public CarListPanel<ItemCtrl> {
 public:
  // Seconds between two upgrades of the upgrade-all run.
  static constexpr float kUpgradeAllStep = 0.1f;

  UIItemCtrl() : CarListPanel("UIItemCtrl", "ItemCtrl") {}

  // Owned cars first, then the others.
  void UpdateAllItem() override;
  // Only the owned rows have an upgrade button to refresh.
  void UpdateAllBuyStatus() override;
  void OnBtnUpgradeAllClick();
  void OnBtnCloseClick();

 protected:
  // An upgrade panel guides to its first upgrade button once the first car is bought.
  bool GuidesFirstRow(int guideFinish) const override { return guideFinish == 1; }

 private:
  engine::Sequence UpgradeAll();
};

}  // namespace Rovanta
