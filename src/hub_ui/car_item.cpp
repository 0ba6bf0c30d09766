#include "hub_ui/car_item.h"

#include <algorithm>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub_ui/ui_car_shop_ctrl.h"
#include "hub_ui/ui_mgr.h"

namespace Rovanta {

namespace {

constexpr const char* kGuideFinish = "GuideFinish";
constexpr float kPressScale = 0.95f;
constexpr float kPressSink = 1.5f;
constexpr float kPressSeconds = 0.1f;

}  // namespace

void CarItem::Awake() {
  if (engine::Transform* button = transform()->Find("BtnBuy")) {
    buyRectTrm = dynamic_cast<engine::RectTransform*>(button);
  }
  if (buyRectTrm) {
    y = buyRectTrm->anchoredPosition().y;
    scale = buyRectTrm->localScale().x;
  } else {
    engine::LogWarning("CarItem: row '{}' has no BtnBuy", gameObject()->name());
  }
  flowObj = Part("imgLight");
  if (flowObj) flowObj->SetActive(false);
}

engine::GameObject* CarItem::Part(const char* name) const {
  engine::Transform* t = transform()->Find(name);
  return t ? t->gameObject() : nullptr;
}

void CarItem::Show(const char* name, bool active) const {
  if (engine::GameObject* o = Part(name)) o->SetActive(active);
}

bool CarItem::Owned() const {
  if (!DataMgr::instance) return false;
  const std::vector<int> owned = DataMgr::instance->GetOwnCarList();
  return std::find(owned.begin(), owned.end(), CurCarInfo.id) != owned.end();
}

void CarItem::Init(const car& info, UICarShopCtrl* panel) {
  CurCarInfo = info;
  uiShopCtrl = panel;
  if (engine::GameObject* icon = Part("imgIcon")) {
    if (auto* image = icon->GetComponent<engine::Image>()) image->SetSprite(info.sprite);
  }
  if (engine::GameObject* name = Part("TxtTips")) {
    if (auto* text = name->GetComponent<engine::Text>()) text->SetText(info.name);
  }
  const price* row = ConfigMgr::instance ? ConfigMgr::instance->GetPriceByRank(info.rank) : nullptr;
  if (!row) engine::LogWarning("CarItem: no price for rank {} (car {})", info.rank, info.id);
  priceStr = row ? GoldStringUtil::FormatScientificString(row->buy) : std::string();
  if (engine::GameObject* label = Part("txtPrice")) {
    if (auto* text = label->GetComponent<engine::Text>()) {
      text->SetText(GoldStringUtil::NormalizeGold(priceStr));
    }
  }
  ChangeStutas();
}

void CarItem::ChangeStutas() {
  if (Owned()) {
    Show("BtnBuy", false);
    Show("imgGray", false);
    Show("BtnGray", false);
    Show("imgOwn", true);
    return;
  }
  Show("imgOwn", false);
  const std::string gold = DataMgr::instance ? DataMgr::instance->GetGold() : "0";
  // A car without a price is not for sale.
  const bool affordable = !priceStr.empty() && GoldStringUtil::CompareGoldString(gold, priceStr);
  Show("BtnBuy", affordable);
  Show("imgGray", !affordable);
  Show("BtnGray", !affordable);
}

void CarItem::OnBtnBuyClick() {
  if (purchasePending_ || priceStr.empty() || !DataMgr::instance || Owned()) return;
  if (!GoldStringUtil::CompareGoldString(DataMgr::instance->GetGold(), priceStr)) return;
  purchasePending_ = true;
  StartSequence(PlayFlowLightFbx());

  if (engine::RectTransform* button = buyRectTrm) {
    engine::Ref<CarItem> self = this;
    engine::DOScale(button, scale * kPressScale, kPressSeconds).OnComplete([self] {
      if (!self || !self->buyRectTrm) return;
      engine::DOScale(self->buyRectTrm, self->scale, kPressSeconds);
      engine::DOLocalMoveY(self->buyRectTrm, self->y, kPressSeconds).OnComplete([self] {
        if (self) self->Purchase();
      });
    });
    engine::DOLocalMoveY(button, y - kPressSink, kPressSeconds);
  } else {
    Purchase();
  }

  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) <= 0) {
    engine::PlayerPrefs::SetInt(kGuideFinish, 1);
    if (uiShopCtrl) uiShopCtrl->AddTips();
  }
}

void CarItem::OnDisable() {
  if (purchasePending_) Purchase();
}

void CarItem::Purchase() {
  if (!purchasePending_) return;
  purchasePending_ = false;
  DataMgr* data = DataMgr::instance.get();
  if (!data) return;
  // Gold spent elsewhere during the animation (another row's purchase) may no longer cover the
  // price: then nothing is bought.
  if (Owned() || !GoldStringUtil::CompareGoldString(data->GetGold(), priceStr)) {
    if (isActiveAndEnabled()) ChangeStutas();
    return;
  }
  const int carID = CurCarInfo.id;
  EventMgr* events = EventMgr::instance.get();
  data->SetGold(priceStr, true);
  if (events) events->UpdateGoldEvent.Invoke(false);
  data->AddOwnCarList(carID);
  if (UICarShopCtrl* panel = uiShopCtrl; panel && panel->isActiveAndEnabled()) {
    panel->UpdateAllItem();
  }
  if (events) {
    events->AddNewCarEvent.Invoke(carID);
    events->UpdateCarNumEvent.Invoke();
  }
  if (UIMgr::instance) UIMgr::instance->UpdateCarSecondProfit();
}

engine::Sequence CarItem::PlayFlowLightFbx() {
  if (flowObj) flowObj->SetActive(true);
  co_await engine::WaitSeconds(kFlowLightSeconds);
  if (flowObj) flowObj->SetActive(false);
}

void CarItem::DelayAction(float dTime, std::function<void()> CallBack) {
  DelayCall(dTime, std::move(CallBack));
}

}  // namespace Rovanta
