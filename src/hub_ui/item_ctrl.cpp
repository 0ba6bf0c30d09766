/*
 * Runs one row of an upgrade panel: shows a car's level, price and gain for one kind of upgrade,
 * and sells the next level. Init comes first, as it sets the level, the top level and the price
 * that the button states and the purchase rely on. A purchase checks the gold, saves price and
 * level together, then refreshes the panel and tells listeners. The price text "Max" doubles as
 * the mark for "nothing to sell".
 */
#include "hub_ui/item_ctrl.h"

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hub/project_mgr.h"
#include "hub_ui/ui_item_ctrl.h"
#include "hub_ui/ui_mgr.h"
#include "services/sound_manager.h"

namespace Rovanta {

namespace {

// Seconds the "Upgrade" effect stays visible: the first after a press on the row's own button, the
// second after an upgrade made without the press animation.
constexpr float kEffectSeconds = 1.f;
constexpr float kEffectSecondsInList = 0.5f;

// Level 0 is the transform itself and 1 its parent. The result is nullptr when the chain ends
// early or the object there has no RectTransform.
engine::RectTransform* RectAbove(engine::Transform* t, int levels) {
  for (int i = 0; i < levels && t; ++i) t = t->parent();
  return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
}

}  // namespace

int ItemCtrl::StoredLevel() const {
  DataMgr* data = DataMgr::instance.get();
  if (!data) return 0;
  switch (itemType) {
    case ItemType::Profit:
      return data->GetProfitAddLv(CurCarInfo.id);
    case ItemType::Oil:
      return data->GetOilAddLv(CurCarInfo.id);
    case ItemType::Speed:
      return data->GetSpeedAddLv(CurCarInfo.id);
  }
  return 0;
}

// ShowCar has to come first: it is the call that takes the new car, and StoredLevel then reads
// CurCarInfo.
void ItemCtrl::Init(const car& info) {
  ShowCar(info);
  const ConfigMgr* config = ConfigMgr::instance.get();
  // The highest level the tables price and describe: "Max" is shown there.
  maxLv = config ? config->GetMaxUpgradeLevel() : 0;
  curLv = StoredLevel();

  engine::Text* level = Part("txtLevel") ? Part("txtLevel")->GetComponent<engine::Text>() : nullptr;
  engine::GameObject* price = Part("txtPrice");
  // The price sought is that of the level to be reached: at level 4 of 10 it is the row for level
  // 5, and at 10 there is none. A level missing from the table ends up as "Max" too, but with a
  // warning.
  const UpgradeCostClass* cost = curLv < maxLv && config
                                     ? config->GetUpgradeCostByRankAndLevel(info.rank, curLv + 1)
                                     : nullptr;
  if (curLv < maxLv && !cost) {
    engine::LogWarning("ItemCtrl: no price for car {} (rank {}) to reach level {}", info.id,
                       info.rank, curLv + 1);
  }
  if (!cost) {
    if (level) level->SetText(kMax);
    priceStr = kMax;
    if (price) price->SetActive(false);
  } else {
    if (level) level->SetText("Lv." + std::to_string(curLv));
    const std::string& column = itemType == ItemType::Profit ? cost->profitCost
                                : itemType == ItemType::Oil  ? cost->oilCost
                                                             : cost->speedCost;
    // priceStr keeps the amount used for comparing and paying; the normalized text is for display
    // only.
    priceStr = GoldStringUtil::FormatScientificString(column);
    if (price) {
      price->SetActive(true);
      if (auto* text = price->GetComponent<engine::Text>()) {
        text->SetText(GoldStringUtil::NormalizeGold(priceStr));
      }
    }
  }
  ShowGain(cost != nullptr);
  ChangeStutas();
}

// Works out the car's income at its present levels and again with this row's kind one higher, and
// returns the difference. It gives "0" when data is missing or income does not rise.
std::string ItemCtrl::NextLevelGain() const {
  const ConfigMgr* config = ConfigMgr::instance.get();
  DataMgr* data = DataMgr::instance.get();
  if (!config || !data) return "0";
  int levels[3] = {data->GetProfitAddLv(CurCarInfo.id), data->GetOilAddLv(CurCarInfo.id),
                   data->GetSpeedAddLv(CurCarInfo.id)};
  auto share = [&](const int* lv) -> std::optional<std::string> {
    const auto profit = config->GetProfitAtt(CurCarInfo.rank, lv[0]);
    const auto oil = config->GetOilAtt(CurCarInfo.rank, lv[1]);
    const auto speed = config->GetSpeedAtt(CurCarInfo.rank, lv[2]);
    if (!profit || !oil || !speed) return std::nullopt;
    return ProjectMgr::CarSecondProfit(*profit, *oil, *speed);
  };
  const auto now = share(levels);
  // ItemType's values serve as indexes, so they must follow the array's order: profit, oil, speed.
  // With levels 3, 2, 5 an Oil row compares against 3, 3, 5.
  levels[static_cast<int>(itemType)] += 1;
  const auto next = share(levels);
  if (!now || !next || !GoldStringUtil::CompareGoldString(*next, *now)) return "0";
  return GoldStringUtil::NumberStringSub(*next, *now);
}

void ItemCtrl::ShowGain(bool hasNextLevel) {
  engine::GameObject* gain = Part("txtGain");
  if (!gain) return;
  // What the next level adds to the HUD's income per second, for an owned car below the top.
  const bool shown = hasNextLevel && Owned();
  if (gain->activeSelf() != shown) gain->SetActive(shown);
  if (!shown) return;
  const std::string added = NextLevelGain();
  if (auto* text = gain->GetComponent<engine::Text>()) {
    text->SetText(added == "0" ? "+<1/S" : "+" + GoldStringUtil::NormalizeGold(added) + "/S");
  }
}

// Picks one of three looks: car not owned, next level for sale, or top reached. Gold is read
// afresh, so this can be called alone after the balance changes.
void ItemCtrl::ChangeStutas() {
  if (!Owned()) {
    Show("imgMax", false);
    Show("BtnBuy", false);
    Show("imgGray", true);
    Show("BtnGray", true);
    return;
  }
  Show("imgGray", false);
  Show("BtnGray", false);
  if (curLv < maxLv && priceStr != kMax) {
    Show("imgMax", false);
    const std::string gold = DataMgr::instance ? DataMgr::instance->GetGold() : "0";
    const bool affordable = GoldStringUtil::CompareGoldString(gold, priceStr);
    // Must follow the hiding of BtnGray above. With a price of 500, a balance of 300 shows the
    // gray button and 800 the buy button.
    Show("BtnGray", !affordable);
    Show("BtnBuy", affordable);
  } else {
    Show("imgMax", true);
    Show("BtnBuy", false);
  }
}

void ItemCtrl::OnBtnUpgradeClick(bool isAction) {
  // "Max" is no price: its letters would read as the amount 0.
  if (priceStr == kMax || !DataMgr::instance) return;
  // The balance may have changed since the buttons were last drawn, so it is compared again just
  // before paying.
  if (!GoldStringUtil::CompareGoldString(DataMgr::instance->GetGold(), priceStr)) return;
  HandleUpgradeInfo();
  SoundManager::Play(GameSoundType::PurchaseOk, kUpgradeSoundVolume);

  if (isAction) {
    PlayPress(
        [this] {
          Show("Upgrade", true);
          engine::Ref<ItemCtrl> self = this;
          DelayAction(kEffectSeconds, [self] {
            if (self) self->HideUpgradeFbx();
          });
        },
        nullptr);
  } else if (InsideScrollWindow()) {
    Show("Upgrade", true);
    DelayAction(kEffectSecondsInList, [this] { HideUpgradeFbx(); });
  }
}

bool ItemCtrl::InsideScrollWindow() const {
  // The row, the list content and the scroll view sit one, two and four levels above us.
  engine::RectTransform* row = RectAbove(transform(), 1);
  engine::RectTransform* content = RectAbove(transform(), 2);
  engine::RectTransform* view = RectAbove(transform(), 4);
  if (!row || !content || !view) return false;
  const float a = row->anchoredPosition().y;
  const float b = content->anchoredPosition().y;
  const float h = view->rect().height;
  // Row positions grow downward as negative y, and the content's y is the distance scrolled.
  // Scrolled by 200 in a view 600 high, a row at -500 is inside (200 < 500 < 800) and one at -900
  // is not. A row exactly on either edge counts as outside.
  return b < -a && -a < b + h;
}

// Prefers the HUD's panel for this kind; without a HUD, or without a controller on that panel, it
// takes the nearest one above the row.
UIItemCtrl* ItemCtrl::Panel() const {
  if (UIMgr* hud = UIMgr::instance.get()) {
    engine::GameObject* panel = itemType == ItemType::Profit ? hud->panProfitUIObj.get()
                                : itemType == ItemType::Oil  ? hud->panOilUIObj.get()
                                                             : hud->panSpeedUIObj.get();
    if (panel) {
      if (auto* ctrl = panel->GetComponent<UIItemCtrl>()) return ctrl;
    }
  }
  return GetComponentInParent<UIItemCtrl>();
}

// Does not check the gold itself; the caller has to. The new level is counted from curLv, so the
// row must be up to date.
void ItemCtrl::HandleUpgradeInfo() {
  DataMgr* data = DataMgr::instance.get();
  if (!data) return;
  // The row may be destroyed by the refresh below: keep what we need.
  const int carID = CurCarInfo.id;
  const ItemType kind = itemType;
  const int nextLv = curLv + 1;
  const bool known = kind == ItemType::Speed || kind == ItemType::Oil || kind == ItemType::Profit;
  if (known) {
    // The price and the level are one change: a kill in between never leaves one without the
    // other. A row of no known kind sells nothing, so it takes no gold either.
    engine::SaveStore::Transaction upgrade;
    data->SetGold(priceStr, true);
    if (kind == ItemType::Speed) data->SetSpeedAddLv(nextLv, carID);
    if (kind == ItemType::Oil) data->SetOilAddLv(nextLv, carID);
    if (kind == ItemType::Profit) data->SetProfitAddLv(nextLv, carID);
    upgrade.Commit();
  }
  EventMgr* events = EventMgr::instance.get();
  // Sent after the commit, so listeners that read the store find the new balance and level.
  if (events && known) events->UpdateGoldEvent.Invoke(false);

  // Looked up before the refresh, because the search uses this row's kind and parents.
  UIItemCtrl* panel = Panel();
  switch (kind) {
    case ItemType::Speed:
      if (panel) panel->UpdateAllItem();
      if (events) events->UpgradeSpeedLvEvent.Invoke(carID);
      break;
    case ItemType::Oil:
      // The new oil level takes effect at the car's next refuel stop.
      if (panel) panel->UpdateAllItem();
      break;
    case ItemType::Profit:
      if (panel) panel->UpdateAllItem();
      if (events) events->UpgradeProfitLvEvent.Invoke(carID);
      break;
    default:
      // An unknown kind only recomputes the income and leaves before the tutorial step.
      if (UIMgr::instance) UIMgr::instance->UpdateCarSecondProfit();
      return;
  }
  // Only stage 1 moves to 2, so the tutorial advances on the first upgrade after the first car and
  // later upgrades leave the stage alone.
  if (engine::PlayerPrefs::GetInt(kGuideFinish, 0) == 1) {
    engine::PlayerPrefs::SetInt(kGuideFinish, 2);
    if (panel) panel->AddTips();
  }
  if (UIMgr::instance) UIMgr::instance->UpdateCarSecondProfit();
}

void ItemCtrl::HideUpgradeFbx() { Show("Upgrade", false); }

}  // namespace Rovanta
