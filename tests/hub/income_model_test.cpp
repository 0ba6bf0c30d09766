// The income per second: the single-precision estimate per car, and its sum over the owned
// cars read from the tables at their stored levels.

#include <gtest/gtest.h>

#include "economy/gold_string_util.h"
#include "hub/hub_world.h"

using Rovanta::GoldStringUtil;
using Rovanta::ProjectMgr;

TEST(IncomeModel, CarShareIsProfitTimesTheLapRateRoundedDown) {
  struct Case {
    const char* profit;
    int oil;
    float speed;
    const char* share;
  };
  const Case cases[] = {
      {"1500", 600, 10, "45"},        // 33 s a lap: 30303 millionths; 45454500 / 10^6
      {"1.2E+6", 1000, 20, "71427"},  // 16.8 s: 59523; whole laps per 100 s gave 60000
      {"1500", 600, 2.9f, "14"},      // a slow car still earns (whole laps per 100 s: 0)
      {"1500", 17, 10, "11"},         // and so does one with little oil
      {"1500", 0, 10, "0"},           // an infinite refuel term
      {"1500", 600, 0, "0"},          // an infinite lap term
      {"1500", 600, 0.0003f, "0"},    // under one millionth of a lap a second
      {"33", 600, 10, "0"},           // 33 * 30303 = 999999: six digits give nothing
      {"34", 600, 10, "1"},           // 1030302: the last six digits go
      {"4E+40", 1250, 16.5f, "2038520000000000000000000000000000000000"},
      {"100", 51, 20.4f, "2"},        // 50 s a lap in single precision: exactly 20000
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
