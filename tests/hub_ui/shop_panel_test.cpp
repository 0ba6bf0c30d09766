// The car shop: cars for sale first and owned cars after them; a purchase 0.2 s after the tap,
// paid once however often the button is tapped meanwhile; the bought row in place until the
// panel opens again; the tutorial's first purchase.

#include <gtest/gtest.h>

#include "economy/data_mgr.h"
#include "economy/event_mgr.h"
#include "hub_ui/car_item.h"
#include "hub_ui/hud_world.h"
#include "hub_ui/rect_guidance.h"
#include "hub_ui/ui_car_shop_ctrl.h"

using hudtest::HudWorld;
using Rovanta::CarItem;
using Rovanta::GoldStringUtil;

namespace {

constexpr const char* kShopButton = "PanShow/PanBottom/BtnCarShop";

// Goes from the car to its rank and from the rank to the price, as prices are kept per rank. The
// result is in the form that is saved as "Gold" and compared with hub.Gold().
std::string Price(int id) {
  const auto& tables = HudWorld::tables();
  return GoldStringUtil::FormatScientificString(
      tables.GetPriceByRank(tables.GetCarInfoByID(id)->rank)->buy);
}

// Keeps nothing but the reference to the hub and looks up panel and rows on each call, so it can
// still be used after the panel was closed and opened again. A CarItem pointer taken from it is
// only good for the rows of that opening. The hub has to outlive it.
struct Shop {
  HudWorld& hub;
  engine::GameObject* object() const { return hub.hud().panShopUIObj; }
  Rovanta::UICarShopCtrl* ctrl() const { return object()->GetComponent<Rovanta::UICarShopCtrl>(); }
  CarItem* row(size_t i) const { return ctrl()->carItemList.at(i); }
  // The row of car `id`.
  CarItem* Row(int id) const {
    // Empty entries are skipped, and a car without a row gives nullptr, which the tests do not
    // expect for ids 0 to 19.
    for (auto& r : ctrl()->carItemList) {
      if (r && r->CurCarInfo.id == id) return r;
    }
    return nullptr;
  }
  // A part that does not exist counts as not shown, so false means hidden or absent. Only the
  // part's own switch is read, not whether its parents are on.
  bool Shows(CarItem* r, const char* part) const {
    engine::Transform* t = r->transform()->Find(part);
    return t && t->gameObject()->activeSelf();
  }
  engine::GameObject* Buy(CarItem* r) const { return r->transform()->Find("BtnBuy")->gameObject(); }
};

Shop OpenShop(HudWorld& hub) {
  // The tap is aimed at a button at the HUD's edge, which needs this time to reach its place.
  hub.world.RunFor(0.6f);
  hub.Tap(kShopButton);
  EXPECT_TRUE(hub.hud().panShopUIObj->activeSelf());
  return Shop{hub};
}

// Counts the purchases the garage hears of.
struct NewCars {
  std::vector<int> ids;
  Rovanta::EventToken token =
      Rovanta::EventMgr::instance->AddNewCarEvent.Subscribe([this](int id) { ids.push_back(id); });
  // The subscription holds a pointer to this object and has to end with it. Tests declare it after
  // the hub so that it goes first; the check covers an event manager that is already gone.
  ~NewCars() {
    if (Rovanta::EventMgr::instance) Rovanta::EventMgr::instance->AddNewCarEvent.Unsubscribe(token);
  }
};

// Gives the ids in table order, the order the shop lists them in: AllBut({1, 4}) is 0, 2, 3, 5 and
// so on up to 19.
std::vector<int> AllBut(const std::vector<int>& owned) {
  std::vector<int> out;
  for (int id = 0; id < 20; ++id) {
    if (std::find(owned.begin(), owned.end(), id) == owned.end()) out.push_back(id);
  }
  return out;
}

}  // namespace

TEST(CarShop, RowsForSaleFirstAndTheBoughtRowStaysUntilReopened) {
  HudWorld hub;
  hub.Own({4});
  // Gold for exactly the first two cars of the shop together.
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("Gold", GoldStringUtil::NumberStringPlus(Price(0), Price(1)));
  hub.Start();
  Shop shop = OpenShop(hub);
  std::vector<int> before = AllBut({4});
  before.push_back(4);
  EXPECT_EQ(HudWorld::RowNames(shop.object()), HudWorld::CarNames(before));
  CarItem* owned = shop.Row(4);
  EXPECT_TRUE(shop.Shows(owned, "imgOwn"));
  EXPECT_FALSE(shop.Shows(owned, "BtnBuy"));
  EXPECT_FALSE(shop.Shows(owned, "BtnGray"));
  // The first two cars are affordable, the third is not.
  EXPECT_TRUE(shop.Shows(shop.Row(0), "BtnBuy"));
  EXPECT_TRUE(shop.Shows(shop.Row(1), "BtnBuy"));
  EXPECT_FALSE(shop.Shows(shop.Row(2), "BtnBuy"));
  EXPECT_TRUE(shop.Shows(shop.Row(2), "BtnGray"));
  EXPECT_TRUE(shop.Shows(shop.Row(2), "imgGray"));
  for (int id : {0, 2, 9, 19}) {
    EXPECT_EQ(shop.Row(id)->priceStr, Price(id)) << "the price follows the rank";
  }
  EXPECT_EQ(shop.Row(9)
                ->transform()
                ->Find("txtPrice")
                ->gameObject()
                ->GetComponent<engine::Text>()
                ->text(),
            GoldStringUtil::NormalizeGold(Price(9)));

  hub.Tap(shop.Buy(shop.Row(1)));
  hub.world.RunFor(0.25f);
  // The list of owned cars keeps the order of purchase, 4 then 1, whereas the reopened shop below
  // shows 1 before 4.
  EXPECT_EQ(Rovanta::DataMgr::instance->GetOwnCarList(), (std::vector<int>{4, 1}));
  EXPECT_EQ(HudWorld::RowNames(shop.object()), HudWorld::CarNames(before)) << "in place";
  EXPECT_TRUE(shop.Shows(shop.Row(1), "imgOwn"));
  // The gold was the sum of the first two prices, 1000 + 2000, so paying for car 1 leaves exactly
  // the 1000 that car 0 costs.
  EXPECT_EQ(hub.Gold(), Price(0));
  EXPECT_TRUE(shop.Shows(shop.Row(0), "BtnBuy")) << "exactly the first car's price is left";
  EXPECT_FALSE(shop.Shows(shop.Row(2), "BtnBuy"));

  hub.Tap("PanShop/ImageBg/BtnClose");
  hub.world.Frame();
  hub.Tap(kShopButton);
  std::vector<int> after = AllBut({1, 4});
  after.push_back(1);
  after.push_back(4);
  EXPECT_EQ(HudWorld::RowNames(shop.object()), HudWorld::CarNames(after)) << "owned in table order";
}

TEST(CarShop, APurchaseCostsThePriceAndPutsTheCarOnTheRoad) {
  HudWorld hub;
  // Marks the starting gold as already given, so that Start keeps the amount saved here; the tests
  // that leave this out begin with 3000.
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("Gold", Price(2));  // exactly the price
  hub.Start();
  Shop shop = OpenShop(hub);
  NewCars heard;
  CarItem* row = shop.Row(2);
  ASSERT_TRUE(shop.Shows(row, "BtnBuy"));
  hub.Tap(shop.Buy(row));
  EXPECT_TRUE(shop.Shows(row, "imgLight")) << "the light sweep plays";
  EXPECT_EQ(hub.Gold(), Price(2)) << "paid when the press animation ends";
  // The frames of the tap count towards the delay as well, so 0.2 s more is enough to get past its
  // end.
  hub.world.RunFor(0.2f);
  EXPECT_EQ(hub.Gold(), "0");
  EXPECT_EQ(heard.ids, std::vector<int>{2});
  EXPECT_EQ(hub.hud().txtCarNum->text(), "1");
  EXPECT_EQ(hub.hud().txtGold->text(), "0");
  hub.world.RunFor(0.5f);
  EXPECT_FALSE(shop.Shows(row, "imgLight"));
  ASSERT_NE(hub.car(2), nullptr) << "the garage put the car on the road";
  EXPECT_EQ(hub.hud().txtGoldSpeed->text(),
            GoldStringUtil::NormalizeGold(hub.driver().GetCarSecondProfit()) + "/S");
  // The press animation moves and shrinks the button, which has to end on the row's stored scale
  // and height; otherwise each tap would shift it a little further.
  EXPECT_NEAR(row->buyRectTrm->localScale().x, row->scale, 1e-4f);
  EXPECT_NEAR(row->buyRectTrm->anchoredPosition().y, row->y, 1e-3f);
}

TEST(CarShop, TapsDuringThePressAnimationNeverPayTwice) {
  struct Case {
    const char* name;
    bool closeDuringAnimation;
  };
  for (const Case& c :
       {Case{"taps on the same button", false}, Case{"then the panel closes", true}}) {
    SCOPED_TRACE(c.name);
    HudWorld hub;
    hub.Start();
    Shop shop = OpenShop(hub);
    NewCars heard;
    CarItem* row = shop.Row(0);
    engine::GameObject* buy = shop.Buy(row);
    hub.Tap(buy);
    // Without a purchase waiting, the taps that follow would not test what they are meant to.
    ASSERT_TRUE(row->purchasePending());
    hub.Tap(buy);  // 2 frames later, inside the 0.2 s
    hub.Tap(buy);
    if (c.closeDuringAnimation) {
      hub.Tap("PanShop/ImageBg/BtnClose");
      EXPECT_FALSE(shop.object()->activeSelf());
    }
    hub.world.RunFor(0.5f);
    // 3000 - 1000 = 2000. What is left would cover the price once more, so it is not a lack of
    // gold that keeps a second payment away.
    EXPECT_EQ(hub.Gold(), GoldStringUtil::GoldCompute("3000", Price(0), true));
    EXPECT_EQ(Rovanta::DataMgr::instance->GetOwnCarList(), std::vector<int>{0});
    EXPECT_EQ(heard.ids, std::vector<int>{0});
    EXPECT_EQ(hub.hud().txtCarNum->text(), "1");
  }
}

TEST(CarShop, GoldSpentDuringTheAnimationCancelsTheSecondPurchase) {
  HudWorld hub;
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("Gold", std::string("2500"));
  hub.Start();
  Shop shop = OpenShop(hub);
  NewCars heard;
  hub.Tap(shop.Buy(shop.Row(0)));  // 1000
  hub.Tap(shop.Buy(shop.Row(1)));  // 2000: affordable at the tap, not once the first is paid
  // Gold is checked again when each delay ends: 2500 covers either car at its tap, but after the
  // first payment 1500 is left and the second car costs 2000.
  hub.world.RunFor(0.5f);
  EXPECT_EQ(heard.ids, std::vector<int>{0});
  EXPECT_EQ(hub.Gold(), "1500");
  EXPECT_TRUE(shop.Shows(shop.Row(1), "BtnGray"));
}

TEST(CarShop, ATapWithoutTheGoldDoesNothing) {
  HudWorld hub;
  hub.Start();
  Shop shop = OpenShop(hub);
  NewCars heard;
  CarItem* row = shop.Row(5);
  hub.Tap(row->transform()->Find("BtnGray")->gameObject());
  // Calls the handler directly, past the hidden buy button, so that its own check of the gold has
  // to refuse.
  row->OnBtnBuyClick();
  hub.world.RunFor(0.5f);
  EXPECT_TRUE(heard.ids.empty());
  EXPECT_EQ(hub.Gold(), "3000");
  EXPECT_FALSE(row->purchasePending());
}

TEST(CarShop, TheTutorialsFirstPurchase) {
  HudWorld hub;
  hub.Start(0);
  hub.world.RunFor(0.6f);
  ASSERT_TRUE(Rovanta::RectGuidance::instance);
  EXPECT_EQ(Rovanta::RectGuidance::instance->target->gameObject(), hub.At(kShopButton));
  hub.Tap(kShopButton);
  hub.world.Frame();
  // OpenShop is not used here, because the guidance target has to be checked between the wait and
  // the tap.
  Shop shop{hub};
  CarItem* first = shop.row(0);
  EXPECT_EQ(Rovanta::RectGuidance::instance->target->gameObject(), shop.Buy(first));

  hub.Tap(shop.Buy(first));
  // The progress is stored before the 0.2 s are over, so at this moment the step counts as done
  // while the car is not yet paid for.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GuideFinish"), 1) << "set at the tap";
  hub.world.RunFor(0.25f);
  EXPECT_EQ(Rovanta::RectGuidance::instance->target->gameObject(),
            hub.At("PanShop/ImageBg/BtnClose"));
  EXPECT_EQ(Rovanta::DataMgr::instance->GetOwnCarList(), std::vector<int>{first->CurCarInfo.id});

  hub.Tap("PanShop/ImageBg/BtnClose");
  hub.world.Frame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3.f);
  EXPECT_TRUE(hub.ActiveAt("PanShow/PanTop/ImageTips"));
  // The scale belongs to engine::Time and not to this hub, so it is put back before the test ends.
  engine::Time::SetTimeScale(1);
}
