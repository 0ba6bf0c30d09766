#pragma once
// The car shop: a row per car of the car table, cars not owned first and for sale, owned cars
// after them marked as owned. Rows exist only while the panel is open.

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

class CarItem;

class UICarShopCtrl : public engine::Component {
 public:
  // Seconds between two refreshes of the buy buttons.
  static constexpr float kRefreshSeconds = 3.f;

  engine::Prefab itemPerefab;  // the row; its CarItem sits on it or a child
  engine::Ref<engine::RectTransform> itemParentTrm;
  std::vector<engine::Ref<CarItem>> carItemList;  // rows in display order
  std::vector<car> sortOwnList;                   // owned cars, in car-table order
  std::vector<car> buyList;                       // other cars, in car-table order
  std::vector<engine::Ref<engine::GameObject>> itemObjList;
  float updateTime = 0;
  float rowSpacing = 12.f;

  void GenerateItemList();
  void UpdateAllItem();
  void UpdateAllBuyStatus();
  void OnBtnCloseClick();
  void AddTips();
  void DelayAction(float dTime, std::function<void()> CallBack);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void CreateRow();
  void PlaceRows();
};

}  // namespace Rovanta
