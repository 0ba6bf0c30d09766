/*
 * Runs a shop row from display to purchase. Init stores the car and its price, then ChangeStutas
 * picks the owned mark, the buy button or the grey one. A tap sets purchasePending_ and starts the
 * press animation, whose end calls Purchase; OnDisable calls it too if the row goes first. The
 * flag lets just one of the two calls through.
 */
#include "hub_ui/car_item.h"

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/ui/text.h"
#include "hub_ui/ui_car_shop_ctrl.h"
#include "hub_ui/ui_mgr.h"
#include "services/sound_manager.h"

namespace Rovanta {

namespace {


}  // namespace

void CarItem::Awake() {
  CarRowBase::Awake();
  flowObj = Part("imgLight");
  if (flowObj) flowObj->SetActive(false);
}

void CarItem::Init(const car& info, UICarShopCtrl* panel) {
  uiShopCtrl = panel;
  ShowCar(info);
  const price* row = ConfigMgr::instance ? ConfigMgr::instance->GetPriceByRank(info.rank) : nullptr;
  if (!row) engine::LogWarning("CarItem: no price for rank {} (car {})", info.rank, info.id);
  // An empty priceStr marks the car as not for sale, both in ChangeStutas and in OnBtnBuyClick. It
  // must be set before ChangeStutas runs below.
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

  // PlayPress does not call back without a buy button, so such a row purchases at once; otherwise
  // purchasePending_ would stay set and block further taps.
  if (buyRectTrm) {
    PlayPress(nullptr, [this] { Purchase(); });
  } else {
    Purchase();
  }

  // The stage moves from 0 to 1 at the tap, not at the purchase, so later taps skip AddTips.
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
  // Copied because refreshing the panel's rows can put another car into CurCarInfo through Init,
  // while AddNewCarEvent needs the one bought.
  const int carID = CurCarInfo.id;
  EventMgr* events = EventMgr::instance.get();
  {
    // The price and the car are one change: a kill in between never leaves one without the
    // other.
    engine::SaveStore::Transaction purchase;
    data->SetGold(priceStr, true);
    data->AddOwnCarList(carID);
    purchase.Commit();
  }
  // Listeners run after the commit, so they find the price and the car already recorded.
  if (events) events->UpdateGoldEvent.Invoke(false);
  SoundManager::Play(GameSoundType::PurchaseOk);
  if (UICarShopCtrl* panel = uiShopCtrl; panel && panel->isActiveAndEnabled()) {
    panel->UpdateAllItem();
  }
  if (events) {
    events->AddNewCarEvent.Invoke(carID);
    events->UpdateCarNumEvent.Invoke();
  }
  if (UIMgr::instance) UIMgr::instance->UpdateCarSecondProfit();
}

// At 0.5 s the light outlasts the 0.2 s press.
engine::Sequence CarItem::PlayFlowLightFbx() {
  if (flowObj) flowObj->SetActive(true);
  co_await engine::WaitSeconds(kFlowLightSeconds);
  if (flowObj) flowObj->SetActive(false);
}

}  // namespace Rovanta
