#pragma once
// The car shop: a row per car of the car table, cars not owned first and for sale, owned cars
// after them marked as owned. Rows exist only while the panel is open.

#include "hub_ui/car_item.h"
#include "hub_ui/car_list_panel.h"

namespace Rovanta {

class UICarShopCtrl : public CarListPanel<CarItem> {
 public:
  UICarShopCtrl() : CarListPanel("UICarShopCtrl", "CarItem") {}

  // Cars for sale first, then the owned ones.
  void UpdateAllItem() override;
  // Only the rows for sale have a buy button to refresh.
  void UpdateAllBuyStatus() override;
  void OnBtnCloseClick();

 protected:
  // The shop guides to its first buy button until the first car is bought.
  bool GuidesFirstRow(int guideFinish) const override { return guideFinish <= 0; }
};

}  // namespace Rovanta
