#include "hub_ui/ui_item_ctrl.h"

#include <algorithm>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "hub_ui/item_ctrl.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

namespace {

constexpr const char* kGuideFinish = "GuideFinish";
constexpr float kGuideStepDelay = 0.01f;

bool IsOwned(const std::vector<int>& owned, int id) {
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

}  // namespace

void UIItemCtrl::OnEnable() {
  GenerateItemList();
  UpdateAllItem();
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == 1) {
    DelayAction(kGuideStepDelay, [this] {
      if (carItemList.empty() || !carItemList.front()) return;
      if (engine::Transform* buy = carItemList.front()->transform()->Find("BtnBuy")) {
        UIMgr::GuideNext(buy->gameObject(), false);
      }
    });
  }
}

void UIItemCtrl::OnDisable() {
  for (size_t i = itemObjList.size(); i-- > 0;) {
    if (engine::GameObject* row = itemObjList[i]) {
      row->SetActive(false);
      engine::Destroy(row);
    }
  }
  itemObjList.clear();
  carItemList.clear();
  sortOwnList.clear();
  buyList.clear();
}

void UIItemCtrl::Update() {
  updateTime += engine::Time::deltaTime();
  if (updateTime > kRefreshSeconds) {
    updateTime = 0;
    UpdateAllBuyStatus();
  }
}

void UIItemCtrl::CreateRow() {
  engine::GameObject* row = engine::Instantiate(itemPerefab, itemParentTrm.get());
  row->SetActive(true);
  carItemList.emplace_back(row->GetComponentInChildren<ItemCtrl>(true));
  itemObjList.emplace_back(row);
  if (!carItemList.back()) engine::LogWarning("UIItemCtrl: the row template has no ItemCtrl");
}

void UIItemCtrl::GenerateItemList() {
  if (!itemPerefab || !itemParentTrm) {
    engine::LogWarning("UIItemCtrl: '{}' has no row template or list", gameObject()->name());
    return;
  }
  if (!ConfigMgr::instance || !DataMgr::instance) return;
  const std::vector<int> owned = DataMgr::instance->GetOwnCarList();
  for (const car& row : ConfigMgr::instance->carList()) {
    if (IsOwned(owned, row.id)) {
      CreateRow();
      sortOwnList.push_back(row);
    } else {
      buyList.push_back(row);
    }
  }
  for (size_t i = 0; i < buyList.size(); ++i) CreateRow();
  PlaceRows();
}

void UIItemCtrl::PlaceRows() {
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

void UIItemCtrl::UpdateAllItem() {
  const size_t owned = sortOwnList.size();
  for (size_t i = 0; i < carItemList.size(); ++i) {
    ItemCtrl* row = carItemList[i];
    if (!row) continue;
    if (i < owned) {
      row->Init(sortOwnList[i]);
    } else if (i - owned < buyList.size()) {
      row->Init(buyList[i - owned]);
    }
  }
}

void UIItemCtrl::UpdateAllBuyStatus() {
  const size_t owned = std::min(sortOwnList.size(), carItemList.size());
  for (size_t i = 0; i < owned; ++i) {
    if (ItemCtrl* row = carItemList[i]) row->ChangeStutas();
  }
}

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

void UIItemCtrl::AddTips() {
  DelayAction(kGuideStepDelay, [this] {
    if (engine::Transform* close = transform()->Find("ImageBg/BtnClose")) {
      UIMgr::GuideNext(close->gameObject(), false);
    }
  });
}

void UIItemCtrl::DelayAction(float dTime, std::function<void()> CallBack) {
  DelayCall(dTime, std::move(CallBack));
}

}  // namespace Rovanta
