#include "hub_ui/ui_car_shop_ctrl.h"

#include <algorithm>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "hub_ui/car_item.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

namespace {

constexpr const char* kGuideFinish = "GuideFinish";
constexpr float kGuideStepDelay = 0.01f;

}  // namespace

void UICarShopCtrl::OnEnable() {
  GenerateItemList();
  UpdateAllItem();
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) <= 0) {
    DelayAction(kGuideStepDelay, [this] {
      if (carItemList.empty() || !carItemList.front()) return;
      if (engine::Transform* buy = carItemList.front()->transform()->Find("BtnBuy")) {
        UIMgr::GuideNext(buy->gameObject(), false);
      }
    });
  }
}

void UICarShopCtrl::OnDisable() {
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

void UICarShopCtrl::Update() {
  updateTime += engine::Time::deltaTime();
  if (updateTime > kRefreshSeconds) {
    updateTime = 0;
    UpdateAllBuyStatus();
  }
}

void UICarShopCtrl::CreateRow() {
  engine::GameObject* row = engine::Instantiate(itemPerefab, itemParentTrm.get());
  row->SetActive(true);
  carItemList.emplace_back(row->GetComponentInChildren<CarItem>(true));
  itemObjList.emplace_back(row);
  if (!carItemList.back()) engine::LogWarning("UICarShopCtrl: the row template has no CarItem");
}

void UICarShopCtrl::GenerateItemList() {
  if (!itemPerefab || !itemParentTrm) {
    engine::LogWarning("UICarShopCtrl: '{}' has no row template or list", gameObject()->name());
    return;
  }
  if (!ConfigMgr::instance || !DataMgr::instance) return;
  const std::vector<int> owned = DataMgr::instance->GetOwnCarList();
  for (const car& row : ConfigMgr::instance->carList()) {
    if (std::find(owned.begin(), owned.end(), row.id) == owned.end()) {
      CreateRow();
      buyList.push_back(row);
    } else {
      sortOwnList.push_back(row);
    }
  }
  for (size_t i = 0; i < sortOwnList.size(); ++i) CreateRow();
  PlaceRows();
}

void UICarShopCtrl::PlaceRows() {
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

void UICarShopCtrl::UpdateAllItem() {
  const size_t forSale = buyList.size();
  for (size_t i = 0; i < carItemList.size(); ++i) {
    CarItem* row = carItemList[i];
    if (!row) continue;
    if (i < forSale) {
      row->Init(buyList[i], this);
    } else if (i - forSale < sortOwnList.size()) {
      row->Init(sortOwnList[i - forSale], this);
    }
  }
}

void UICarShopCtrl::UpdateAllBuyStatus() {
  const size_t forSale = std::min(buyList.size(), carItemList.size());
  for (size_t i = 0; i < forSale; ++i) {
    if (CarItem* row = carItemList[i]) row->ChangeStutas();
  }
}

void UICarShopCtrl::OnBtnCloseClick() {
  gameObject()->SetActive(false);
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == 1 && UIMgr::instance) {
    UIMgr::instance->GuideTipsOneCircle();
  }
}

void UICarShopCtrl::AddTips() {
  DelayAction(kGuideStepDelay, [this] {
    if (engine::Transform* close = transform()->Find("ImageBg/BtnClose")) {
      UIMgr::GuideNext(close->gameObject(), false);
    }
  });
}

void UICarShopCtrl::DelayAction(float dTime, std::function<void()> CallBack) {
  DelayCall(dTime, std::move(CallBack));
}

}  // namespace Rovanta
