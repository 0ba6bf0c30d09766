// The upgrade panels: owned cars first, the others greyed; one level per tap paid from the
// gold; "Max" rows; upgrade-all skipping what it cannot afford and still trying later, cheaper
// rows; the new level reaching the track car at once (profit, speed) or at its next stop (oil).

#include <gtest/gtest.h>

#include "economy/data_mgr.h"
#include "hub_ui/hud_world.h"
#include "hub_ui/item_ctrl.h"
#include "hub_ui/rect_guidance.h"
#include "hub_ui/ui_item_ctrl.h"

using hudtest::HudWorld;
using Rovanta::GoldStringUtil;
using Rovanta::ItemCtrl;
using Rovanta::ItemType;

namespace {

// The price of the next level of `kind` for car `id` at level `level`.
std::string NextPrice(int id, int level, ItemType kind) {
  const auto& tables = HudWorld::tables();
  // Prices hang on the car's rank, not on its id, and a level's price stands in the row of the
  // level it leads to: a car at level 0 reads row 1. The result is used unchecked, so the level
  // has to be below the last one in the tables.
  const auto* cost =
      tables.GetUpgradeCostByRankAndLevel(tables.GetCarInfoByID(id)->rank, level + 1);
  const std::string& raw = kind == ItemType::Profit ? cost->profitCost
                           : kind == ItemType::Oil  ? cost->oilCost
                                                    : cost->speedCost;
  // The tables may hold a price in scientific notation. This brings it into the form that the
  // rows' GetPriceString returns and that the Gold key stores, so the strings can be compared
  // directly.
  return GoldStringUtil::FormatScientificString(raw);
}

// A view of one open panel. Rows are looked up on every call because closing removes them and
// opening builds new ones, so a row pointer kept across a close is no longer valid. The hub is
// held by reference and has to outlive this object.
struct Panel {
  HudWorld& hub;
  engine::GameObject* object;
  Rovanta::UIItemCtrl* ctrl() const { return object->GetComponent<Rovanta::UIItemCtrl>(); }
  ItemCtrl* row(size_t i) const { return ctrl()->carItemList.at(i); }
  // A part that does not exist counts as hidden, so a misspelt name would satisfy an EXPECT_FALSE;
  // check names against one that is expected to show.
  bool Shows(size_t i, const char* part) const {
    engine::Transform* t = row(i)->transform()->Find(part);
    return t && t->gameObject()->activeSelf();
  }
  // Unlike Shows, this needs the part and its text component to exist. It reads the text even when
  // the part is switched off.
  std::string Text(size_t i, const char* part) const {
    return row(i)->transform()->Find(part)->gameObject()->GetComponent<engine::Text>()->text();
  }
};

// The check in here does not end the test when it fails, so the caller gets a Panel either way.
Panel Open(HudWorld& hub, const char* button, engine::GameObject* panel) {
  hub.world.RunFor(0.6f);  // the edge groups in place
  hub.Tap(button);
  EXPECT_TRUE(panel->activeSelf());
  return Panel{hub, panel};
}

}  // namespace

TEST(UpgradePanel, OwnedCarsFirstThenTheOthersGreyed) {
  HudWorld hub;
  hub.Own({5, 2});
  hub.Start();
  Panel panel = Open(hub, "PanShow/PanBottom/BtnTips", hub.hud().panProfitUIObj);
  // The cars were given as 5, 2, yet the rows run by id: first the owned ones in ascending order,
  // then the rest. Row 0 is therefore car 2, and row 2 is car 0, the first one not owned.
  std::vector<int> order{2, 5};
  for (int id = 0; id < 20; ++id) {
    if (id != 2 && id != 5) order.push_back(id);
  }
  EXPECT_EQ(HudWorld::RowNames(panel.object), HudWorld::CarNames(order));

  // An owned car, not affordable yet; a car not owned shows its level and next price, greyed.
  for (size_t i : {size_t{0}, size_t{2}}) {
    SCOPED_TRACE(i);
    const int id = order[i];
    EXPECT_EQ(panel.Text(i, "txtLevel"), "Lv.0");
    EXPECT_EQ(panel.Text(i, "txtPrice"),
              GoldStringUtil::NormalizeGold(NextPrice(id, 0, ItemType::Profit)));
    // The label shows the price shortened by NormalizeGold, while GetPriceString keeps every digit
    // for the purchase.
    EXPECT_EQ(panel.row(i)->GetPriceString(), NextPrice(id, 0, ItemType::Profit));
    EXPECT_EQ(panel.row(i)->CurCarInfo.id, id);
    EXPECT_EQ(panel.row(i)
                  ->transform()
                  ->Find("imgIcon")
                  ->gameObject()
                  ->GetComponent<engine::Image>()
                  ->sprite(),
              hub.tables().GetCarInfoByID(id)->sprite);
  }
  // Two different greys: BtnGray stands in for the buy button while the price is out of reach, and
  // imgGray covers the row of a car that is not owned.
  EXPECT_TRUE(panel.Shows(0, "BtnGray"));
  EXPECT_FALSE(panel.Shows(0, "BtnBuy"));
  EXPECT_FALSE(panel.Shows(0, "imgGray"));
  EXPECT_TRUE(panel.Shows(2, "imgGray"));
  EXPECT_TRUE(panel.Shows(2, "BtnGray"));
  EXPECT_FALSE(panel.Shows(2, "BtnBuy"));

  // Closing removes the rows; opening again builds them afresh.
  hub.Tap("PanProfit/ImageBg/BtnClose");
  EXPECT_FALSE(panel.object->activeSelf());
  EXPECT_TRUE(panel.ctrl()->carItemList.empty());
  hub.world.Frame();
  hub.Tap("PanShow/PanBottom/BtnTips");
  // Exactly twenty, not forty: no row from the first opening is left under the panel.
  EXPECT_EQ(HudWorld::RowNames(panel.object).size(), 20u);
}

TEST(UpgradePanel, GoldExactlyThePriceBuysTheLevelAndLeavesZero) {
  for (ItemType kind : {ItemType::Profit, ItemType::Oil, ItemType::Speed}) {
    SCOPED_TRACE(static_cast<int>(kind));
    HudWorld hub;
    hub.Own({3});
    // Both keys have to be in the store before Start. The purchase below ends at "0" only if the
    // start adds no gold to the saved amount.
    engine::SaveStore::Save("InitGold", true);
    engine::SaveStore::Save("Gold", NextPrice(3, 0, kind));
    hub.Start();
    const char* button = kind == ItemType::Profit ? "PanShow/PanBottom/BtnTips"
                         : kind == ItemType::Oil  ? "PanShow/PanBottom/BtnOil"
                                                  : "PanShow/PanBottom/BtnSpeed";
    engine::GameObject* object = kind == ItemType::Profit ? hub.hud().panProfitUIObj.get()
                                 : kind == ItemType::Oil  ? hub.hud().panOilUIObj.get()
                                                          : hub.hud().panSpeedUIObj.get();
    Panel panel = Open(hub, button, object);
    ASSERT_TRUE(panel.Shows(0, "BtnBuy"));
    Rovanta::CarCtrl* car = hub.car(3);
    ASSERT_NE(car, nullptr);
    // Read before the tap, as the figures to compare with once the level is bought.
    const std::string profitBefore = car->carRoundProfit;
    const float speedBefore = car->carSpeed;
    const int oilBefore = car->carOilMass;

    hub.Tap(panel.row(0)->transform()->Find("BtnBuy")->gameObject());
    EXPECT_EQ(hub.Gold(), "0");
    EXPECT_EQ(hub.hud().txtGold->text(), "0");
    EXPECT_EQ(panel.Text(0, "txtLevel"), "Lv.1");
    EXPECT_EQ(panel.row(0)->GetPriceString(), NextPrice(3, 1, kind));
    EXPECT_TRUE(panel.Shows(0, "BtnGray")) << "the next level is not affordable";
    Rovanta::DataMgr& data = *Rovanta::DataMgr::instance;
    const int level = kind == ItemType::Profit ? data.GetProfitAddLv(3)
                      : kind == ItemType::Oil  ? data.GetOilAddLv(3)
                                               : data.GetSpeedAddLv(3);
    EXPECT_EQ(level, 1);
    // Profit and speed reach the car on the road at once; oil waits for its next stop.
    EXPECT_EQ(car->carRoundProfit != profitBefore, kind == ItemType::Profit);
    // Comparing "has changed" with the kind checks both directions: the speed has to change for a
    // speed level and has to stay put for the other two.
    EXPECT_EQ(car->carSpeed != speedBefore, kind == ItemType::Speed);
    EXPECT_EQ(car->carOilMass, oilBefore);
    // When the button has sunk the effect plays for a second; the button returns to its rest.
    EXPECT_FALSE(panel.Shows(0, "Upgrade"));
    // The effect is still off right after the tap, on at 0.15 s and off again at 1.15 s.
    hub.world.RunFor(0.15f);
    EXPECT_TRUE(panel.Shows(0, "Upgrade"));
    hub.world.RunFor(1.f);
    EXPECT_FALSE(panel.Shows(0, "Upgrade"));
    auto* buy = panel.row(0)->buyRectTrm.get();
    EXPECT_NEAR(buy->localScale().x, panel.row(0)->scale, 1e-4f);
    EXPECT_NEAR(buy->anchoredPosition().y, panel.row(0)->y, 1e-3f);
  }
}

TEST(UpgradePanel, TheLastLevelShowsMaxAndSellsNothing) {
  HudWorld hub;
  hub.Own({0, 1});
  hub.Start();
  // The last level the tables price and describe.
  const int maxLv = hub.tables().GetMaxUpgradeLevel();
  // With a last level of 0 the second car would be at its maximum too, and there would be nothing
  // left for upgrade-all to buy.
  ASSERT_GT(maxLv, 0);
  // Stored before the panel opens, because the rows take their levels when they are built.
  engine::SaveStore::Save("SpeedAddLv_0", maxLv);
  engine::SaveStore::Save("Gold", std::string("9999999999999999999999999999999999999999"));
  Panel panel = Open(hub, "PanShow/PanBottom/BtnSpeed", hub.hud().panSpeedUIObj);
  EXPECT_EQ(panel.Text(0, "txtLevel"), "Max");
  EXPECT_EQ(panel.row(0)->GetPriceString(), "Max");
  EXPECT_FALSE(panel.Shows(0, "txtPrice"));
  EXPECT_FALSE(panel.Shows(0, "BtnBuy"));
  EXPECT_TRUE(panel.Shows(0, "imgMax"));
  EXPECT_FALSE(panel.Shows(0, "BtnGray"));

  const std::string gold = hub.Gold();
  // Called directly because the buy button is hidden on this row and no tap could reach it. "Max"
  // also takes the place of the price string here, so it must not go into the gold arithmetic.
  panel.row(0)->OnBtnUpgradeClick(true);
  EXPECT_EQ(hub.Gold(), gold) << "\"Max\" is no price";
  hub.Tap("PanSpeed/ImageBg/BtnUpgradeAll");
  hub.world.RunFor(0.5f);
  EXPECT_EQ(Rovanta::DataMgr::instance->GetSpeedAddLv(0), maxLv);
  EXPECT_EQ(Rovanta::DataMgr::instance->GetSpeedAddLv(1), 1) << "the other car was upgraded";
  // The exact difference shows that one level of car 1 was charged and nothing for car 0.
  EXPECT_EQ(hub.Gold(), GoldStringUtil::GoldCompute(gold, NextPrice(1, 0, ItemType::Speed), true));
}

TEST(UpgradePanel, UpgradeAllSkipsWhatItCannotAffordAndTriesLaterCheaperRows) {
  struct Case {
    const char* name;
    std::vector<int> owned;
    std::vector<int> levels;  // profit levels before, per owned car
    std::vector<int> afford;  // owned cars whose prices the gold is made of
  };
  // The gold is the exact sum of the prices in afford. A case works only if each skipped car costs
  // more than what is left when its turn comes. In the last one, car 0 spends its share, the
  // remainder is car 2's price, and that is too little for car 1 at level 25.
  const Case cases[] = {
      {"only the second car fits", {0, 1}, {20, 0}, {1}},
      {"the first is skipped, two later ones fit", {0, 1, 2}, {20, 0, 0}, {1, 2}},
      {"every car fits, one level each", {0, 1, 2}, {0, 0, 0}, {0, 1, 2}},
      {"a middle car is skipped", {0, 1, 2}, {0, 25, 0}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HudWorld hub;
    hub.Own(c.owned);
    std::string gold = "0";
    for (size_t i = 0; i < c.owned.size(); ++i) {
      engine::SaveStore::Save("ProfitAddLv_" + std::to_string(c.owned[i]), c.levels[i]);
    }
    for (int id : c.afford) {
      // Levels run parallel to owned, so the car's place in owned gives its level. Every id in
      // afford has to appear in owned, or the index would point past the end.
      const size_t i = std::find(c.owned.begin(), c.owned.end(), id) - c.owned.begin();
      gold = GoldStringUtil::NumberStringPlus(gold, NextPrice(id, c.levels[i], ItemType::Profit));
    }
    engine::SaveStore::Save("InitGold", true);
    engine::SaveStore::Save("Gold", gold);
    hub.Start();
    Open(hub, "PanShow/PanBottom/BtnTips", hub.hud().panProfitUIObj);
    hub.Tap("PanProfit/ImageBg/BtnUpgradeAll");
    // The rows are upgraded one after another, so the wait grows by a tenth of a second per car,
    // with 0.2 s to spare.
    hub.world.RunFor(0.1f * static_cast<float>(c.owned.size()) + 0.2f);
    for (size_t i = 0; i < c.owned.size(); ++i) {
      const int id = c.owned[i];
      const bool upgraded = std::find(c.afford.begin(), c.afford.end(), id) != c.afford.end();
      EXPECT_EQ(Rovanta::DataMgr::instance->GetProfitAddLv(id), c.levels[i] + (upgraded ? 1 : 0))
          << "car " << id;
    }
    // Nothing left means that every chosen car was charged its full price and no skipped car took
    // a part of it.
    EXPECT_EQ(hub.Gold(), "0");
    // Each car gains at most one level per run, even with gold left for more.
    engine::SaveStore::Save("Gold", std::string("99999999999999999999999999999"));
    hub.Tap("PanProfit/ImageBg/BtnUpgradeAll");
    hub.world.RunFor(0.5f);
    for (size_t i = 0; i < c.owned.size(); ++i) {
      const int id = c.owned[i];
      const bool upgraded = std::find(c.afford.begin(), c.afford.end(), id) != c.afford.end();
      // The second run adds one level to every car: those bought in the first run stand at two,
      // those skipped then at one.
      EXPECT_EQ(Rovanta::DataMgr::instance->GetProfitAddLv(id), c.levels[i] + (upgraded ? 2 : 1));
    }
  }
}

TEST(UpgradePanel, ButtonsFollowTheGoldWithinThreeSeconds) {
  HudWorld hub;
  hub.Own({0});
  hub.Start();
  engine::SaveStore::Save("Gold", std::string("0"));
  Panel panel = Open(hub, "PanShow/PanBottom/BtnTips", hub.hud().panProfitUIObj);
  ASSERT_TRUE(panel.Shows(0, "BtnGray"));
  // Written straight to the store, past DataMgr::SetGold, so the open panel has to notice the new
  // amount by itself. The limit below is the three seconds plus a little slack.
  engine::SaveStore::Save("Gold", NextPrice(0, 0, ItemType::Profit));
  ASSERT_TRUE(hub.RunUntil([&] { return panel.Shows(0, "BtnBuy"); }, 3.1f));
  EXPECT_FALSE(panel.Shows(0, "BtnGray"));
}

TEST(UpgradePanel, TheTutorialsUpgradeStepMovesToTheCloseButtonThenTheChallenge) {
  HudWorld hub;
  hub.Own({0});
  hub.Start(1);
  // The first paid lap has ended: time runs normally and the hole is on the tips button.
  engine::Time::SetTimeScale(1);
  hub.hud().GuideTips();
  Panel panel = Open(hub, "PanShow/PanBottom/BtnTips", hub.hud().panProfitUIObj);
  hub.world.Frame();
  ASSERT_TRUE(Rovanta::RectGuidance::instance);
  engine::GameObject* buy = panel.row(0)->transform()->Find("BtnBuy")->gameObject();
  EXPECT_EQ(Rovanta::RectGuidance::instance->target->gameObject(), buy);

  hub.Tap(buy);
  // The purchase itself moves the saved tutorial step; the hole is looked up one frame later, when
  // it has reached its next target.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFinish"), 2);
  hub.world.Frame();
  EXPECT_EQ(Rovanta::RectGuidance::instance->target->gameObject(),
            hub.At("PanProfit/ImageBg/BtnClose"));
  hub.Tap("PanProfit/ImageBg/BtnClose");
  hub.world.Frame();
  EXPECT_EQ(Rovanta::RectGuidance::instance->target->gameObject(),
            hub.At("PanShow/PanRight/BtnChallengeTips"));
}

TEST(UpgradePanel, SixSpeedOrOilLevelsRaiseTheShownIncomeByWhatTheRowSaid) {
  // The Sparrow at profit level 5 earns 20/S. Whole laps per 100 s (the estimate's old factor)
  // stayed 3 over all six levels of either kind, and the HUD stayed at 20/S.
  for (ItemType kind : {ItemType::Oil, ItemType::Speed}) {
    SCOPED_TRACE(kind == ItemType::Oil ? "oil" : "speed");
    HudWorld hub;
    hub.Own({0});
    engine::SaveStore::Save("InitGold", true);
    // Enough for all six levels, so a step that fails to raise the level cannot be put down to
    // missing gold.
    engine::SaveStore::Save("Gold", std::string("1000000000"));
    engine::SaveStore::Save("ProfitAddLv_0", 5);
    hub.Start();
    const bool oil = kind == ItemType::Oil;
    Panel panel = Open(hub, oil ? "PanShow/PanBottom/BtnOil" : "PanShow/PanBottom/BtnSpeed",
                       oil ? hub.hud().panOilUIObj.get() : hub.hud().panSpeedUIObj.get());
    hub.world.RunFor(0.5f);  // the HUD's first income label
    const std::string first = hub.hud().txtGoldSpeed->text();
    EXPECT_EQ(first, "20/S");
    std::string income = hub.driver().GetCarSecondProfit();
    for (int level = 1; level <= 6; ++level) {
      // Read before the tap, because afterwards the row already describes the level after this
      // one.
      const std::string said = panel.Text(0, "txtGain");
      hub.Tap(panel.row(0)->transform()->Find("BtnBuy")->gameObject());
      hub.world.RunFor(0.3f);
      ASSERT_EQ(panel.Text(0, "txtLevel"), "Lv." + std::to_string(level));
      const std::string now = hub.driver().GetCarSecondProfit();
      const std::string added = GoldStringUtil::NumberStringSub(now, income);
      // Income is counted in whole units, so a level may add less than one. Going from 20 to 21
      // has to be announced as "+1/S", while 20 staying at 20 has to read "+<1/S" rather than
      // "+0/S".
      EXPECT_EQ(said, added == "0" ? "+<1/S" : "+" + added + "/S") << "level " << level;
      // Each gain is measured against the level before it, not against the income at the start.
      income = now;
    }
    EXPECT_EQ(hub.hud().txtGoldSpeed->text(), income + "/S");
    // Single levels may round to no visible gain, but the six together have to move the label.
    EXPECT_NE(hub.hud().txtGoldSpeed->text(), first);
  }
}
