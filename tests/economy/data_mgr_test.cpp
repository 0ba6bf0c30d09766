#include "economy/data_mgr.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/config_mgr.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"
#include "engine/store/store_value.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"
#include "engine/time/clock.h"

namespace Rovanta {
namespace {

using engine::SaveStore;

// Fresh stores in a temporary folder, the shipped tables, and a new DataMgr.
class DataMgrTest : public ::testing::Test {
 protected:
  // A failed ASSERT here leaves SetUp at once and gtest skips the test body, so no test runs with
  // a null data_. TearDown still runs in that case.
  void SetUp() override {
    ASSERT_TRUE(engine::Stores::Open(world_.dataDir()));
    std::string error;
    ASSERT_TRUE(ConfigMgr::Init(&error)) << error;
    DataMgr::Init();
    data_ = DataMgr::instance.get();
  }
  // The two instances and the clock offset outlive the fixture object, so without these resets one
  // test's state would reach the next.
  void TearDown() override {
    DataMgr::instance.reset();
    ConfigMgr::instance.reset();
    engine::Stores::Close();
    engine::Clock::ResetOffset();
  }

  // A later start of the app: the stores are opened again from their files.
  void Restart() {
    // Tables and clock offset stay as they are, so a test can move the clock and then restart.
    // data_ must be fetched again after Init, since the old pointer may no longer be the current
    // instance. A failed ASSERT returns only from Restart, not from the test that called it.
    engine::Stores::Close();
    ASSERT_TRUE(engine::Stores::Open(world_.dataDir()));
    DataMgr::Init();
    data_ = DataMgr::instance.get();
  }

  engine::TestWorld world_;
  // Borrowed from DataMgr::instance, which owns the object; refreshed after each Init.
  DataMgr* data_ = nullptr;
};

TEST_F(DataMgrTest, FirstRunGrantsTheStartingGoldExactlyOnce) {
  EXPECT_FALSE(SaveStore::KeyExists("Gold"));
  EXPECT_EQ(data_->GetGold(), "0");
  EXPECT_EQ(SaveStore::Load<std::string>("Gold", "missing"), "0");  // stored by the read

  // The result says that the grant has been made, not that this call made it: later calls return
  // true as well and leave the gold alone.
  EXPECT_TRUE(data_->GetInitGold());
  EXPECT_EQ(data_->GetGold(), "3000");
  EXPECT_TRUE(SaveStore::Load<bool>("InitGold", false));

  // Spending 1000 of the 3000 makes a repeated grant visible, because the balance would no longer
  // be 2000 after the next call.
  data_->SetGold("1000", true);
  EXPECT_TRUE(data_->GetInitGold());
  Restart();
  EXPECT_TRUE(data_->GetInitGold());
  EXPECT_EQ(data_->GetGold(), "2000");

  // A damaged entry (another type) must not grant the gold again.
  SaveStore::Save<std::string>("InitGold", "yes");
  EXPECT_TRUE(data_->GetInitGold());
  EXPECT_EQ(data_->GetGold(), "2000");
}

TEST_F(DataMgrTest, GoldIsAddedAndSpentNeverBelowZero) {
  // Spending more than is stored gives 0, as in 300 - 500. The last row passes the 64-bit range
  // (about 1.8 * 10^19 unsigned), so gold has to stay a decimal string all the way through.
  const struct {
    const char* stored;
    const char* amount;
    bool isSub;
    const char* result;
  } cases[] = {
      {"300", "500", true, "0"},
      {"500", "500", true, "0"},
      {"500", "499", true, "1"},
      {"958", "67", false, "1025"},
      {"0", "150000000000000000000", false, "150000000000000000000"},
  };
  for (const auto& c : cases) {
    // The balance is written behind the manager's back, so SetGold has to start from the stored
    // value and not from a copy remembered from the previous row.
    SaveStore::Save<std::string>("Gold", c.stored);
    data_->SetGold(c.amount, c.isSub);
    EXPECT_EQ(data_->GetGold(), c.result) << c.stored << (c.isSub ? " - " : " + ") << c.amount;
  }
}

TEST_F(DataMgrTest, LevelKeysAreCreatedHoldingZeroAndKeepTheirOwnCar) {
  // The lambdas capture nothing, so they convert to plain function pointers and one loop can drive
  // all three kinds of level.
  struct Kind {
    const char* prefix;
    int (*get)(DataMgr&, int carID);
    void (*set)(DataMgr&, int lv, int carID);
  };
  const Kind kinds[] = {
      {"ProfitAddLv_", [](DataMgr& d, int id) { return d.GetProfitAddLv(id); },
       [](DataMgr& d, int lv, int id) { d.SetProfitAddLv(lv, id); }},
      {"OilAddLv_", [](DataMgr& d, int id) { return d.GetOilAddLv(id); },
       [](DataMgr& d, int lv, int id) { d.SetOilAddLv(lv, id); }},
      {"SpeedAddLv_", [](DataMgr& d, int id) { return d.GetSpeedAddLv(id); },
       [](DataMgr& d, int lv, int id) { d.SetSpeedAddLv(lv, id); }},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.prefix);
    const std::string key12 = std::string(kind.prefix) + "12";
    EXPECT_FALSE(SaveStore::KeyExists(key12));
    EXPECT_EQ(kind.get(*data_, 12), 0);
    ASSERT_TRUE(SaveStore::KeyExists(key12));
    // The fallback -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(SaveStore::Load<int>(key12, -1), 0);

    // Level and car differ on purpose. With swapped arguments, level 3 would land under car 5, and
    // the checks on car 3 and car 5 below would both fail.
    kind.set(*data_, 5, 3);  // level first, then the car
    EXPECT_EQ(SaveStore::Load<int>(std::string(kind.prefix) + "3", -1), 5);
    EXPECT_EQ(kind.get(*data_, 3), 5);
    EXPECT_EQ(kind.get(*data_, 5), 0);
  }
  // The three kinds do not share keys.
  EXPECT_EQ(data_->GetProfitAddLv(3), 5);
  // Moves only the speed level of car 3 from 5 to 9; the other two kinds must still read 5.
  data_->SetSpeedAddLv(9, 3);
  EXPECT_EQ(data_->GetProfitAddLv(3), 5);
  EXPECT_EQ(data_->GetOilAddLv(3), 5);
}

TEST_F(DataMgrTest, MiniGameIndexOnlyGoesUp) {
  EXPECT_EQ(data_->GetMiniGameIndex(), 0);
  EXPECT_TRUE(SaveStore::KeyExists("MiniGameIndex"));
  // The larger of the stored and the offered index wins: 7 then 3 keeps 7, 2 then 3 gives 3. An
  // equal offer changes nothing, and a negative one cannot pull the index below 0.
  const struct {
    int stored;
    int offered;
    int kept;
  } cases[] = {{7, 3, 7}, {2, 3, 3}, {4, 4, 4}, {0, -1, 0}};
  for (const auto& c : cases) {
    SaveStore::Save<int>("MiniGameIndex", c.stored);
    data_->SetMiniGameIndex(c.offered);
    EXPECT_EQ(data_->GetMiniGameIndex(), c.kept) << c.stored << " then " << c.offered;
  }
}

TEST_F(DataMgrTest, OwnedCarsKeepPurchaseOrderWithoutRepeats) {
  EXPECT_TRUE(data_->GetOwnCarList().empty());
  EXPECT_FALSE(SaveStore::KeyExists("OwnCarList"));  // reading stores nothing
  // The sequence 5, 5, 2, 9, 2 covers a repeat straight away and one after other cars. A repeat
  // neither adds an entry nor moves the car, which leaves 5, 2, 9.
  data_->AddOwnCarList(5);
  data_->AddOwnCarList(5);
  data_->AddOwnCarList(2);
  data_->AddOwnCarList(9);
  data_->AddOwnCarList(2);
  EXPECT_EQ(data_->GetOwnCarList(), (std::vector<int>{5, 2, 9}));
  Restart();
  EXPECT_EQ(data_->GetOwnCarList(), (std::vector<int>{5, 2, 9}));
}

TEST_F(DataMgrTest, BestCarIsTheOwnedCarOfHighestRank) {
  const ConfigMgr& config = *ConfigMgr::instance;
  const car& starter = config.carList().front();
  // Reads the last two characters of the model as a number, so an ending of "07" gives 7. The
  // model needs at least two characters: with fewer, the unsigned subtraction wraps and substr
  // throws.
  const auto modelNumber = [](const car& c) {
    return std::stoi(c.model.substr(c.model.size() - 2));
  };
  // No car owned yet: the starter car answers.
  EXPECT_EQ(data_->GetBestCarID(false), starter.id);
  EXPECT_EQ(data_->GetBestCarID(true), modelNumber(starter));

  // Own three cars, the best one in the middle of the list; an id the table lacks is ignored.
  std::vector<const car*> byRank(kRankCount + 1);
  // Slots are indexed by rank itself, hence the one extra element. The pointers lead into the
  // config's own list and must not be used once ConfigMgr::instance is reset further down.
  for (const car& c : config.carList()) byRank[c.rank] = &c;
  std::vector<engine::LogLevel> logged;
  // The sink holds a reference to the local vector, so it has to be removed before the test ends.
  engine::SetLogSink([&](engine::LogLevel level, std::string_view) { logged.push_back(level); });
  for (int rank : {2, 9, 4}) data_->AddOwnCarList(byRank[rank]->id);
  data_->AddOwnCarList(999);
  EXPECT_EQ(data_->GetBestCarID(false), byRank[9]->id);
  EXPECT_EQ(data_->GetBestCarID(true), modelNumber(*byRank[9]));
  engine::SetLogSink(nullptr);
  EXPECT_FALSE(logged.empty());

  // Without tables there is nothing to rank: the first car id and model number 1.
  ConfigMgr::instance.reset();
  // The owned cars are still in the store here, but their ranks cannot be looked up without the
  // tables, so fixed answers are expected.
  EXPECT_EQ(data_->GetBestCarID(false), 0);
  EXPECT_EQ(data_->GetBestCarID(true), 1);
}

TEST_F(DataMgrTest, SwitchesAndActivityTimeGetTheirDefaultsStored) {
  EXPECT_TRUE(data_->GetIsAudio());
  // The fallback is the opposite of the expected default, so a key that was never written would
  // fail the check.
  EXPECT_TRUE(SaveStore::Load<bool>("IsAudio", false));
  data_->SetIsAudio(false);
  EXPECT_FALSE(data_->GetIsAudio());

  EXPECT_FALSE(data_->GetRemoveAd());
  EXPECT_TRUE(SaveStore::KeyExists("RemoveAd"));
  data_->SetRemoveAd();
  EXPECT_TRUE(data_->GetRemoveAd());

  // The activity time comes from the game's clock, which scenarios move.
  engine::Clock::AddOffsetSeconds(-7200);
  const engine::DateTime first = data_->GetLastOffLineTime();
  EXPECT_LE(first.unixSeconds, engine::Clock::Now().unixSeconds);
  EXPECT_GE(first.unixSeconds, engine::Clock::Now().unixSeconds - 5);
  // Offsets add up: after -7200 and +3600 the clock runs one hour behind real time, an hour later
  // than at the first read. A getter that returned the current time instead of the stored one
  // would differ from first.
  engine::Clock::AddOffsetSeconds(3600);
  EXPECT_EQ(data_->GetLastOffLineTime(), first);  // stored by the first read
  data_->SetLastOffLineTime();
  EXPECT_GE(data_->GetLastOffLineTime().unixSeconds, first.unixSeconds + 3600);
}

TEST_F(DataMgrTest, ValuesThatFailTheirChecksAreSetAsideAndReadAsTheirDefaults) {
  struct Case {
    const char* key;
    nlohmann::json stored;
    std::function<void(DataMgr&)> read;  // reads the key as the game does, checking the default
  };
  const int top = ConfigMgr::instance->GetMaxUpgradeLevel();
  const Case cases[] = {
      {"Gold", "abc", [](DataMgr& d) { EXPECT_EQ(d.GetGold(), "0"); }},
      {"Gold", "-5", [](DataMgr& d) { EXPECT_EQ(d.GetGold(), "0"); }},
      {"Gold", "0.0af", [](DataMgr& d) { EXPECT_EQ(d.GetGold(), "0"); }},
      {"Gold", "", [](DataMgr& d) { EXPECT_EQ(d.GetGold(), "0"); }},
      {"Gold", 3000, [](DataMgr& d) { EXPECT_EQ(d.GetGold(), "0"); }},
      {"Gold", std::string(2000, '9'), [](DataMgr& d) { EXPECT_EQ(d.GetGold(), "0"); }},
      {"ProfitAddLv_3", -1, [](DataMgr& d) { EXPECT_EQ(d.GetProfitAddLv(3), 0); }},
      {"SpeedAddLv_3", top + 1, [](DataMgr& d) { EXPECT_EQ(d.GetSpeedAddLv(3), 0); }},
      {"OilAddLv_3", "2", [](DataMgr& d) { EXPECT_EQ(d.GetOilAddLv(3), 0); }},
      {"OwnCarList", nlohmann::json::array({3, 3}),
       [](DataMgr& d) { EXPECT_TRUE(d.GetOwnCarList().empty()); }},
      {"OwnCarList", nlohmann::json::array({-2}),
       [](DataMgr& d) { EXPECT_TRUE(d.GetOwnCarList().empty()); }},
      {"MiniGameIndex", -4, [](DataMgr& d) { EXPECT_EQ(d.GetMiniGameIndex(), 0); }},
      {"LastOffLineTime", {{"datetime", "1970-01-01 00:00:00"}},
       [](DataMgr& d) { EXPECT_TRUE(engine::Clock::InRange(d.GetLastOffLineTime())); }},
      {"OfflinePendingGold", "12x", [](DataMgr& d) { EXPECT_EQ(d.GetOfflinePendingGold(), ""); }},
      // A tampered settlement: INT_MAX seconds once paid 68 years of income.
      {"OfflinePendingSeconds", INT_MAX,
       [](DataMgr& d) { EXPECT_EQ(d.GetOfflinePendingSeconds(), 0); }},
      {"OfflinePendingSeconds", DataMgr::kMaxOfflineSeconds + 1,
       [](DataMgr& d) { EXPECT_EQ(d.GetOfflinePendingSeconds(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump().substr(0, 40));
    ASSERT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, c.key, c.stored, nullptr));
    SaveStore::Save("Other", "kept");
    engine::testing::LogCapture logs;
    c.read(*data_);
    EXPECT_TRUE(logs.AnyProblemContains(std::string("set '") + c.key + "' aside"));
    // Kept for inspection, the rest of the store untouched.
    EXPECT_EQ(SaveStore::Load("Other", "?"), "kept");
    engine::Stores::Close();
    {
      engine::testing::RawDatabase raw(world_.dataDir() / engine::Stores::kSaveFile);
      EXPECT_EQ(raw.Text(std::string("SELECT count(*) FROM set_aside WHERE key = '") + c.key + "'"),
                "1");
      raw.Exec("DELETE FROM set_aside");
    }
    Restart();
  }
  // Good values pass untouched; leading zeros read as the same amount without them.
  SaveStore::Save("Gold", "007");
  SaveStore::Save("ProfitAddLv_3", top);
  SaveStore::Save("OfflinePendingSeconds", DataMgr::kMaxOfflineSeconds);
  engine::testing::LogCapture logs;
  EXPECT_EQ(data_->GetGold(), "7");
  EXPECT_EQ(data_->GetOfflinePendingSeconds(), DataMgr::kMaxOfflineSeconds);
  SaveStore::Save("Gold", "0" + std::string(DataMgr::kMaxGoldDigits, '9'));
  EXPECT_EQ(data_->GetGold(), std::string(DataMgr::kMaxGoldDigits, '9'));
  EXPECT_EQ(data_->GetProfitAddLv(3), top);
  EXPECT_TRUE(logs.problems.empty());
}

TEST_F(DataMgrTest, ADamagedFirstRunMarkNeverGrantsTheGoldAgain) {
  ASSERT_TRUE(engine::Stores::SetFromJson(engine::StoreKind::Save, "InitGold", "yes", nullptr));
  SaveStore::Save("Gold", "10");
  // The first call meets the damaged mark and the second meets whatever the first left behind.
  // Neither may add to the 10 gold, and the mark must end up as a real true.
  EXPECT_TRUE(data_->GetInitGold());
  EXPECT_TRUE(data_->GetInitGold());
  EXPECT_EQ(data_->GetGold(), "10");
  EXPECT_TRUE(SaveStore::Load("InitGold", false));
}

TEST_F(DataMgrTest, TheOfflineSettlementIsStoredUntilPaidAndPaidOnce) {
  // Settlements add up in both parts: 6000 + 600 gold and 600 + 60 seconds. Payment uses the
  // amount passed in, not the stored 6600, so 100 + 13200 gives 13300. The second restart proves
  // that clearing the pending amounts was stored too.
  SaveStore::Save("Gold", "100");
  data_->AddOfflinePending(600, "6000");
  data_->AddOfflinePending(60, "600");
  Restart();  // a close or a kill with the panel open
  EXPECT_EQ(data_->GetOfflinePendingGold(), "6600");
  EXPECT_EQ(data_->GetOfflinePendingSeconds(), 660);
  data_->PayOfflinePending("13200");  // doubled by video
  EXPECT_EQ(data_->GetGold(), "13300");
  Restart();
  EXPECT_EQ(data_->GetOfflinePendingGold(), "");
  EXPECT_EQ(data_->GetOfflinePendingSeconds(), 0);
}

TEST_F(DataMgrTest, OfflineTimeStartsAtTheLatestTimeEverSeen) {
  data_->SetLastOffLineTime();
  const engine::DateTime seen = engine::Clock::Now();
  // The clock set back half a day: the game stamps the earlier time, but remembers the later.
  engine::Clock::AddOffsetSeconds(-43200);
  data_->SetLastOffLineTime();
  EXPECT_LT(data_->GetLastOffLineTime(), seen);
  EXPECT_GE(data_->GetOfflineStart(), seen);
  // Forward again: offline time starts where it left off.
  engine::Clock::AddOffsetSeconds(43200);
  EXPECT_LE(engine::Clock::Now().unixSeconds - data_->GetOfflineStart().unixSeconds, 2);
}

TEST_F(DataMgrTest, AClockOnceFarAheadIsAFaultThatNeverLocksOutLaterAbsences) {
  // One run with the date far ahead (the clock saturates at year 9000) stamped the latest
  // time seen there.
  engine::Clock::AddOffsetSeconds(INT64_MAX);
  data_->SetLastOffLineTime();
  engine::Clock::ResetOffset();
  engine::testing::LogCapture logs;
  const engine::DateTime now = engine::Clock::Now();
  EXPECT_LE(data_->GetOfflineStart().unixSeconds - now.unixSeconds, 2) << "brought back to now";
  EXPECT_TRUE(logs.AnyProblemContains("Clock fault"));
  EXPECT_LE(data_->GetLastOffLineTime().unixSeconds - now.unixSeconds, 2);
  Restart();
  // Later absences count as usual.
  engine::Clock::AddOffsetSeconds(1800);
  EXPECT_FALSE(data_->RepairClockFault());
  EXPECT_GE(engine::Clock::Now().unixSeconds - data_->GetOfflineStart().unixSeconds, 1798);
  // Within a day ahead is still the guard against a clock set back, not a fault.
  data_->SetLastOffLineTime();
  engine::Clock::AddOffsetSeconds(-80000);
  EXPECT_FALSE(data_->RepairClockFault());
}

TEST_F(DataMgrTest, GoldStopsAtItsDigitLimitWithANoticeAndIsNeverSetAside) {
  // A thousand nines and one lap more once wrote 1001 digits, then read back as damage.
  const std::string top(DataMgr::kMaxGoldDigits, '9');
  SaveStore::Save("Gold", top);
  engine::testing::LogCapture logs;
  data_->SetGold("64300000", false);
  EXPECT_EQ(data_->GetGold(), top);
  EXPECT_FALSE(logs.AnyProblemContains("aside"));
  EXPECT_TRUE(data_->TakeGoldLimitNotice());
  EXPECT_FALSE(data_->TakeGoldLimitNotice()) << "told once";
  data_->SetGold("1", true);  // spending works from the limit
  EXPECT_EQ(data_->GetGold(), std::string(DataMgr::kMaxGoldDigits - 1, '9') + "8");
  // A waiting offline settlement keeps the limit too.
  data_->AddOfflinePending(60, top);
  data_->AddOfflinePending(60, top);
  EXPECT_EQ(data_->GetOfflinePendingGold(), top);
  EXPECT_EQ(data_->GetOfflinePendingSeconds(), 120);
  data_->AddOfflinePending(INT_MAX, "1");
  EXPECT_EQ(data_->GetOfflinePendingSeconds(), DataMgr::kMaxOfflineSeconds);
}

TEST(Clock, StaysInItsRangeHoweverFarItIsMoved) {
  // The offset is not reset between jumps, so they pile up: the extreme values are added to an
  // offset that is already large, where plain 64-bit addition could overflow.
  const int64_t jumps[] = {static_cast<int64_t>(1e17), static_cast<int64_t>(1e17),
                           static_cast<int64_t>(1.5e17), INT64_MAX, INT64_MIN, INT64_MIN,
                           static_cast<int64_t>(-1e12)};
  for (int64_t jump : jumps) {
    engine::Clock::AddOffsetSeconds(jump);  // no overflow (UBSan watches this in the asan run)
    const engine::DateTime now = engine::Clock::Now();
    EXPECT_TRUE(engine::Clock::InRange(now)) << now.unixSeconds;
    // Every time the clock gives is one a store writes and reads back.
    const std::string text = engine::StoreValue::DateTimeToText(now);
    EXPECT_EQ(engine::StoreValue::DateTimeFromText(text), now) << text;
  }
  engine::Clock::ResetOffset();
  engine::Clock::AddOffsetSeconds(INT64_MAX);
  EXPECT_EQ(engine::Clock::Now().unixSeconds, engine::Clock::kLatest);
  // No fixture cleans up after this test, so the shared offset is cleared by hand.
  engine::Clock::ResetOffset();
}

}  // namespace
}  // namespace Rovanta
