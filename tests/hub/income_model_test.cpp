// The income per second: the single-precision estimate per car, and its sum over the owned
// cars read from the tables at their stored levels.

#include <gtest/gtest.h>

#include "economy/gold_string_util.h"
#include "hub/hub_world.h"

using Rovanta::GoldStringUtil;
using Rovanta::ProjectMgr;

TEST(IncomeModel, CarShareRoundsDownTwice) {
  struct Case {
    const char* profit;
    int oil;
    float speed;
    const char* share;
  };
  const Case cases[] = {
      {"1500", 600, 10, "45"},            // 1 / 33 * 100 = 3.03: f = 3; 4500 / 100
      {"1.2E+6", 1000, 20, "60000"},      // 100 / 16.8 = 5.95: f = 5
      {"1500", 600, 2.9f, "0"},           // speed below 3: f = 0
      {"1500", 17, 10, "0"},              // oil below 18: f = 0
      {"1500", 0, 10, "0"},               // an infinite refuel term
      {"1500", 600, 0, "0"},              // an infinite lap term
      {"33", 600, 10, "0"},               // 33 * 3 = 99: two digits give nothing
      {"34", 600, 10, "1"},               // 102: the last two digits go
      {"4E+40", 1250, 16.5f, "2000000000000000000000000000000000000000"},
      // The float steps give exactly 2 where double precision gives 1.99999999 (f = 1).
      {"100", 51, 20.4f, "2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProjectMgr::CarSecondProfit(c.profit, c.oil, c.speed), c.share)
        << c.profit << " oil " << c.oil << " speed " << c.speed;
  }
}

TEST(IncomeModel, SumsTheOwnedCarsAtTheirLevelsAndIgnoresTheBoosts) {
  hubtest::HubWorld hub;
  hub.LoadHub();
  EXPECT_EQ(hub.driver().GetCarSecondProfit(), "0") << "no car owned";

  hub.Own({0, 8});
  auto share = [&](int id) {
    const Rovanta::ConfigMgr& t = hub.tables();
    const int rank = t.GetCarInfoByID(id)->rank;
    auto& data = *Rovanta::DataMgr::instance;
    return ProjectMgr::CarSecondProfit(*t.GetProfitAtt(rank, data.GetProfitAddLv(id)),
                                       *t.GetOilAtt(rank, data.GetOilAddLv(id)),
                                       *t.GetSpeedAtt(rank, data.GetSpeedAddLv(id)));
  };
  const std::string base = GoldStringUtil::NumberStringPlus(share(0), share(8));
  EXPECT_EQ(hub.driver().GetCarSecondProfit(), base);
  ASSERT_NE(base, "0");

  hub.driver().OpenCoinBuff();
  hub.driver().CarSpeedAddDouble();
  EXPECT_EQ(hub.driver().GetCarSecondProfit(), base) << "boosts do not change the estimate";

  // Every upgrade counts at the next call; a profit upgrade always raises the estimate.
  Rovanta::DataMgr& data = *Rovanta::DataMgr::instance;
  data.SetProfitAddLv(5, 8);
  const std::string raised = hub.driver().GetCarSecondProfit();
  EXPECT_TRUE(GoldStringUtil::CompareGoldString(raised, base) && raised != base);
  data.SetOilAddLv(20, 8);
  data.SetSpeedAddLv(40, 0);
  EXPECT_EQ(hub.driver().GetCarSecondProfit(), GoldStringUtil::NumberStringPlus(share(0), share(8)));
  EXPECT_NE(hub.driver().GetCarSecondProfit(), raised);
}
