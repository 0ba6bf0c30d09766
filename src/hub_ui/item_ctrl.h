#pragma once
// One row of an upgrade panel: a car's icon, name, level of the panel's upgrade kind and the
// price of the next level, with the button that buys it.

#include <functional>
#include <string>

#include "economy/car.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "hub_ui/item_type.h"

namespace engine {
class RectTransform;
}

namespace Rovanta {

class UIItemCtrl;

class ItemCtrl : public engine::Component {
 public:
  static inline const std::string kMax = "Max";

  ItemType itemType = ItemType::Speed;
  car CurCarInfo;
  engine::Ref<engine::RectTransform> buyRectTrm;  // the child "BtnBuy"
  float y = 0;                                    // the buy button's resting anchored y
  float scale = 1;                                // the buy button's resting x scale
  std::string priceStr = "0";                     // the next level's price, or "Max"
  int maxLv = 0;
  int curLv = 0;

  void Init(const car& info);
  void ChangeStutas();
  const std::string& GetPriceString() const { return priceStr; }
  // The row's button (isAction true: with the press animation); upgrade-all passes false.
  void OnBtnUpgradeClick(bool isAction);
  void HandleUpgradeInfo();
  void HideUpgradeFbx();
  void DelayAction(float dTime, std::function<void()> CallBack);

  void Awake() override;

 private:
  engine::GameObject* Part(const char* name) const;
  void Show(const char* name, bool active) const;
  int StoredLevel() const;
  // The panel of this row's kind, to refresh after an upgrade.
  UIItemCtrl* Panel() const;
  // Whether the row lies inside the scroll list's visible window.
  bool InsideScrollWindow() const;
};

}  // namespace Rovanta
