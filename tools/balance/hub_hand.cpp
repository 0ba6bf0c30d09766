/*
 * Works the hub's panels by calling their button handlers, with game frames run around each press
 * through the frame_ callback. A purchase opens its panel with Tap, finds the panel's controller,
 * presses a button and closes the panel again. The HUD and its panels are looked up anew in each
 * call and no pointer to them is kept between calls. The results tell which buttons were pressed,
 * not whether the game granted anything.
 */
#include "hub_hand.h"

#include "economy/reward_pacer.h"
#include "engine/core/game_object.h"
#include "hub/project_mgr.h"
#include "hub_ui/roulette_ctrl.h"
#include "hub_ui/shop_ctrl.h"
#include "hub_ui/car_item.h"
#include "hub_ui/item_ctrl.h"
#include "hub_ui/ui_car_shop_ctrl.h"
#include "hub_ui/ui_item_ctrl.h"
#include "hub_ui/ui_mgr.h"
#include "hub_ui/ui_offline_ctrl.h"

namespace balance {

using Rovanta::ItemType;
using Rovanta::UIMgr;

namespace {

// The true argument takes in inactive objects too; TakeFreeRewards looks its panels up before
// opening them.
template <typename T>
T* PanelOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

Rovanta::UIItemCtrl* UpgradePanel(UIMgr& hud, ItemType kind) {
  switch (kind) {
    case ItemType::Profit:
      return PanelOf<Rovanta::UIItemCtrl>(hud.panProfitUIObj);
    case ItemType::Oil:
      return PanelOf<Rovanta::UIItemCtrl>(hud.panOilUIObj);
    case ItemType::Speed:
      return PanelOf<Rovanta::UIItemCtrl>(hud.panSpeedUIObj);
  }
  return nullptr;
}

void OpenUpgradePanel(UIMgr& hud, ItemType kind) {
  switch (kind) {
    case ItemType::Profit:
      hud.OnBtnProfitUIClick();
      break;
    case ItemType::Oil:
      hud.OnBtnOilUIClick();
      break;
    case ItemType::Speed:
      hud.OnBtnSpeedUIClick();
      break;
  }
}

}  // namespace

void HubHand::Frames(int n) {
  for (int i = 0; i < n; ++i) frame_();
}

// The handler runs between two frames, so a tap costs two. BuyCar with a row found takes 2 + 2 +
// 18 + 2 = 24 frames, and a change here shifts the timing of every run.
void HubHand::Tap(const std::function<void()>& click) {
  frame_();
  click();
  frame_();
}

bool HubHand::BuyCar(int carID) {
  UIMgr* hud = UIMgr::instance.get();
  if (!hud) return false;
  Tap([hud] { hud->OnBtnCarShopClick(); });
  // Looked up after the opening tap, so that the row list is read as it stands with the shop open.
  Rovanta::UICarShopCtrl* shop = PanelOf<Rovanta::UICarShopCtrl>(hud->panShopUIObj);
  if (!shop) return false;
  Rovanta::CarItem* row = nullptr;
  for (auto& item : shop->carItemList) {
    if (item && item->CurCarInfo.id == carID) row = item.get();
  }
  if (row) {
    Tap([row] { row->OnBtnBuyClick(); });
    // The 0.2 s press animation is 12 frames at 1/60 s, so 18 leaves 6 to spare before the shop
    // closes.
    Frames(kPurchaseFrames);
  }
  // Closes the shop even when no row matched, so that the next action does not start with it open.
  Tap([shop] { shop->OnBtnCloseClick(); });
  return row != nullptr;
}

// True means that the row was found and pressed; the level may stay as it was when the gold is
// short. A found row costs 6 frames, a missing one 4.
bool HubHand::Upgrade(ItemType kind, int carID) {
  UIMgr* hud = UIMgr::instance.get();
  if (!hud) return false;
  Tap([hud, kind] { OpenUpgradePanel(*hud, kind); });
  Rovanta::UIItemCtrl* panel = UpgradePanel(*hud, kind);
  if (!panel) return false;
  Rovanta::ItemCtrl* row = nullptr;
  for (auto& item : panel->carItemList) {
    if (item && item->CurCarInfo.id == carID) row = item.get();
  }
  if (row) Tap([row] { row->OnBtnUpgradeClick(true); });
  Tap([panel] { panel->OnBtnCloseClick(); });
  return row != nullptr;
}

bool HubHand::UpgradeAll(ItemType kind, int frames) {
  UIMgr* hud = UIMgr::instance.get();
  if (!hud) return false;
  Tap([hud, kind] { OpenUpgradePanel(*hud, kind); });
  Rovanta::UIItemCtrl* panel = UpgradePanel(*hud, kind);
  if (!panel) return false;
  Tap([panel] { panel->OnBtnUpgradeAllClick(); });
  // The panel stays open while upgrade-all works, so this count limits how much it can buy. With
  // 60 frames the whole call takes 66.
  Frames(frames);
  Tap([panel] { panel->OnBtnCloseClick(); });
  return true;
}

std::string HubHand::TakeOffline() {
  UIMgr* hud = UIMgr::instance.get();
  if (!hud || !hud->panOfflineUIObj || !hud->panOfflineUIObj->activeInHierarchy()) return "";
  Rovanta::UIOfflineCtrl* panel = PanelOf<Rovanta::UIOfflineCtrl>(hud->panOfflineUIObj);
  // A panel can show without gold to pay; it is then left alone and the result is "".
  if (!panel || !panel->hasGoldToPay()) return "";
  // Copied before the tap, since the handler and the frame after it may change the panel's amount.
  std::string gold = panel->offlineGold;
  Tap([panel] { panel->OnBtnReceiveClick(); });
  return gold;
}

int HubHand::TakeFreeRewards() {
  using Rovanta::RewardOffer;
  using Rovanta::RewardPacer;
  UIMgr* hud = UIMgr::instance.get();
  if (!hud) return 0;
  int taken = 0;
  auto* shop = PanelOf<Rovanta::ShopCtrl>(hud->panCoinShopUIObj);
  // The shop is opened only when at least one pack is ready, so a call with nothing to take costs
  // no frames.
  if (shop && (RewardPacer::IsReady(RewardOffer::Pack1) || RewardPacer::IsReady(RewardOffer::Pack2) ||
               RewardPacer::IsReady(RewardOffer::Pack3))) {
    Tap([hud] { hud->OnBtnCoinShopClick(); });
    for (int id = 1; id <= 3; ++id) {
      // Asked again for each pack, because the taps before it have run frames and taken other
      // packs.
      if (!RewardPacer::IsReady(Rovanta::ShopCtrl::PackOffer(id))) continue;
      Tap([shop, id] { shop->ButtonBuy(id); });
      ++taken;
    }
    Tap([hud] { hud->panCoinShopUIObj->SetActive(false); });
  }
  auto* roulette = PanelOf<Rovanta::RouletteCtrl>(hud->panRouletteUIObj);
  if (roulette && RewardPacer::IsReady(RewardOffer::Spin)) {
    Tap([hud] { hud->OnBtnRouletteClick(true); });
    Tap([roulette] { roulette->ButtonAds(); });
    // Waits for the wheel before closing its panel, but at most 600 frames (10 s at 60 a second),
    // so that a wheel that never stops cannot hang the run.
    for (int i = 0; i < 600 && roulette->isTurning(); ++i) frame_();
    Tap([hud] { hud->OnBtnRouletteClick(false); });
    ++taken;
  }
  Rovanta::ProjectMgr* driver = Rovanta::ProjectMgr::instance.get();
  // A boost that is still running is not pressed again, even when its offer is ready.
  if (driver && !driver->IsOpenCoinBuff && RewardPacer::IsReady(RewardOffer::CoinBuff)) {
    Tap([hud] { hud->OnBtnLimitDoubleClick(); });
    ++taken;
  }
  if (driver && !driver->IsOpenSuperRoadster && RewardPacer::IsReady(RewardOffer::SuperRoadster)) {
    Tap([hud] { hud->OnBtnSuperRoadsterClick(); });
    ++taken;
  }
  return taken;
}

}  // namespace balance
