#pragma once
// One row of an upgrade panel: a car's icon, name, level of the panel's upgrade kind and the
// price of the next level, with the button that buys it.

#include <string>

#include "hub_ui/car_row_base.h"
#include "hub_ui/item_type.h"

namespace Rovanta {

class UIItemCtrl;

class ItemCtrl : public CarRowBase {
 public:
  static inline const std::string kMax = "Max";
  // "Upgrade all" raises many rows at once: each one a little quieter than a single tap.
  static constexpr float kUpgradeSoundVolume = 0.8f;

  ItemType itemType = ItemType::Speed;
  std::string priceStr = "0";  // the next level's price, or "Max"
  int maxLv = 0;
  int curLv = 0;

  ItemCtrl() : CarRowBase("ItemCtrl") {}

  void Init(const car& info);
  void ChangeStutas();
  const std::string& GetPriceString() const { return priceStr; }
  // The row's button (isAction true: with the press animation); upgrade-all passes false.
  void OnBtnUpgradeClick(bool isAction);
  void HandleUpgradeInfo();
  void HideUpgradeFbx();
  // What the next level of this row's kind adds to the HUD's income per second (plain digits,
  // "0" when nothing shows).
  std::string NextLevelGain() const;

 private:
  int StoredLevel() const;
  // The row's "txtGain": "+" and NextLevelGain() "/S" for an owned car below the top level.
  void ShowGain(bool hasNextLevel);
  // The panel of this row's kind, to refresh after an upgrade.
  UIItemCtrl* Panel() const;
  // Whether the row lies inside the scroll list's visible window.
  bool InsideScrollWindow() const;
};

}  // namespace Rovanta
