#pragma once
// An upgrade panel (profit, oil or speed): a row per car of the car table, owned cars first and
// upgradable, the others greyed; an upgrade-all button buys one level for as many owned cars as
// the gold allows. Rows exist only while the panel is open.

#include <functional>
#include <vector>

#include "economy/car.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"

namespace engine {
class RectTransform;
}

namespace Rovanta {

class ItemCtrl;

class UIItemCtrl : public engine::Component {
 public:
  // Seconds between two refreshes of the owned rows' buttons.
  static constexpr float kRefreshSeconds = 3.f;
  // Seconds between two upgrades of the upgrade-all run.
  static constexpr float kUpgradeAllStep = 0.1f;

  engine::Prefab itemPerefab;                        // the row; its ItemCtrl sits on it or a child
  engine::Ref<engine::RectTransform> itemParentTrm;  // the scroll list's content
  std::vector<engine::Ref<ItemCtrl>> carItemList;    // rows in display order
  std::vector<car> sortOwnList;                      // owned cars, in car-table order
  std::vector<car> buyList;                          // other cars, in car-table order
  std::vector<engine::Ref<engine::GameObject>> itemObjList;  // row objects, in creation order
  float updateTime = 0;
  // Gap between two rows of the list.
  float rowSpacing = 12.f;

  void GenerateItemList();
  void UpdateAllItem();
  void UpdateAllBuyStatus();
  void OnBtnUpgradeAllClick();
  void OnBtnCloseClick();
  // Moves the tutorial's guide to this panel's close button.
  void AddTips();
  void DelayAction(float dTime, std::function<void()> CallBack);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Sequence UpgradeAll();
  void CreateRow();
  // Stacks the rows from the top of the content, in creation order.
  void PlaceRows();
};

}  // namespace Rovanta
