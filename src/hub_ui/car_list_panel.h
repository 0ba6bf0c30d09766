#pragma once
// What the car shop and the upgrade panels have in common: a row per car of the car table, built
// when the panel opens and torn down when it closes, a periodic refresh of the rows' buttons and
// the tutorial's guide step onto the first row's buy button. Each panel says in which order its
// two car lists are shown, which rows the refresh touches and at which tutorial stage it guides.

#include <algorithm>
#include <functional>
#include <vector>

#include "economy/car.h"
#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

template <typename Row>
class CarListPanel : public engine::Component {
 public:
  // Seconds between two refreshes of the rows' buttons.
  static constexpr float kRefreshSeconds = 3.f;

  engine::Prefab itemPerefab;                        // the row; its Row sits on it or a child
  engine::Ref<engine::RectTransform> itemParentTrm;  // the scroll list's content
  std::vector<engine::Ref<Row>> carItemList;         // rows in display order
  std::vector<car> sortOwnList;                      // owned cars, in car-table order
  std::vector<car> buyList;                          // other cars, in car-table order
  std::vector<engine::Ref<engine::GameObject>> itemObjList;  // row objects, in creation order
  float updateTime = 0;
  // Gap between two rows of the list.
  float rowSpacing = 12.f;

  // Builds one row per car and sorts the cars into sortOwnList and buyList.
  void GenerateItemList();
  // Fills the rows from the two car lists, in the panel's display order.
  virtual void UpdateAllItem() = 0;
  // Refreshes the buttons of the rows that have live ones.
  virtual void UpdateAllBuyStatus() = 0;
  // Moves the tutorial's guide to this panel's close button.
  void AddTips() {
    DelayAction(kGuideStepDelay, [this] {
      if (engine::Transform* close = transform()->Find("ImageBg/BtnClose")) {
        UIMgr::GuideNext(close->gameObject(), false);
      }
    });
  }
  void DelayAction(float dTime, std::function<void()> CallBack) {
    DelayCall(dTime, std::move(CallBack));
  }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  // panelName and rowName name the panel and its row class in the log.
  CarListPanel(const char* panelName, const char* rowName)
      : panelName_(panelName), rowName_(rowName) {}

  // The tutorial's stage, in the player prefs.
  static constexpr const char* kGuideFinish = "GuideFinish";
  // Delay before a guide step, so the guide finds the panel laid out.
  static constexpr float kGuideStepDelay = 0.01f;

  // Whether, at this stage of the tutorial ("GuideFinish"), opening the panel moves the guide to
  // the first row's buy button.
  virtual bool GuidesFirstRow(int guideFinish) const = 0;

  // Fills the rows with the cars of first, then those of second, through init(row, car).
  template <typename Init>
  void FillRows(const std::vector<car>& first, const std::vector<car>& second, Init init) {
    for (size_t i = 0; i < carItemList.size(); ++i) {
      Row* row = carItemList[i];
      if (!row) continue;
      if (i < first.size()) {
        init(*row, first[i]);
      } else if (i - first.size() < second.size()) {
        init(*row, second[i - first.size()]);
      }
    }
  }
  // Refreshes the buttons of the first count rows.
  void RefreshRows(size_t count) {
    count = std::min(count, carItemList.size());
    for (size_t i = 0; i < count; ++i) {
      if (Row* row = carItemList[i]) row->ChangeStutas();
    }
  }

 private:
  void CreateRow();
  // Stacks the rows from the top of the content, in creation order.
  void PlaceRows();

  const char* panelName_;
  const char* rowName_;
};

template <typename Row>
void CarListPanel<Row>::OnEnable() {
  GenerateItemList();
  UpdateAllItem();
  if (GuidesFirstRow(engine::PlayerPrefs::GetInt(kGuideFinish, 0))) {
    DelayAction(kGuideStepDelay, [this] {
      if (carItemList.empty() || !carItemList.front()) return;
      if (engine::Transform* buy = carItemList.front()->transform()->Find("BtnBuy")) {
        UIMgr::GuideNext(buy->gameObject(), false);
      }
    });
  }
}

template <typename Row>
void CarListPanel<Row>::OnDisable() {
  for (size_t i = itemObjList.size(); i-- > 0;) {
    if (engine::GameObject* row = itemObjList[i]) {
      // Deactivating first lets a purchase still in its press animation complete (CarItem).
      row->SetActive(false);
      engine::Destroy(row);
    }
  }
  itemObjList.clear();
  carItemList.clear();
  sortOwnList.clear();
  buyList.clear();
}

template <typename Row>
void CarListPanel<Row>::Update() {
  updateTime += engine::Time::deltaTime();
  if (updateTime > kRefreshSeconds) {
    updateTime = 0;
    UpdateAllBuyStatus();
  }
}

template <typename Row>
void CarListPanel<Row>::CreateRow() {
  engine::GameObject* row = engine::Instantiate(itemPerefab, itemParentTrm.get());
  row->SetActive(true);
  carItemList.emplace_back(row->template GetComponentInChildren<Row>(true));
  itemObjList.emplace_back(row);
  if (!carItemList.back()) {
    engine::LogWarning("{}: the row template has no {}", panelName_, rowName_);
  }
}

template <typename Row>
void CarListPanel<Row>::GenerateItemList() {
  if (!itemPerefab || !itemParentTrm) {
    engine::LogWarning("{}: '{}' has no row template or list", panelName_, gameObject()->name());
    return;
  }
  if (!ConfigMgr::instance || !DataMgr::instance) return;
  const std::vector<int> owned = DataMgr::instance->GetOwnCarList();
  for (const car& row : ConfigMgr::instance->carList()) {
    CreateRow();
    if (std::find(owned.begin(), owned.end(), row.id) != owned.end()) {
      sortOwnList.push_back(row);
    } else {
      buyList.push_back(row);
    }
  }
  PlaceRows();
}

template <typename Row>
void CarListPanel<Row>::PlaceRows() {
  engine::RectTransform* content = itemParentTrm;
  if (!content) return;
  float top = 0;
  for (auto& object : itemObjList) {
    auto* row = object ? dynamic_cast<engine::RectTransform*>(object->transform()) : nullptr;
    if (!row) continue;
    // Anchored from the content's top edge, wherever the row's pivot is.
    const float height = row->rect().height;
    row->SetAnchoredPosition(
        engine::Vector2(row->anchoredPosition().x, -(top + (1.f - row->pivot().y) * height)));
    top += height + rowSpacing;
  }
  content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, top);
}

}  // namespace Rovanta
