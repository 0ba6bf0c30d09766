// The pacing of the free offers on its own store: the countdown texts, a clock set back, a
// damaged stored rest, and development runs. The far jumps and a relaunch are played on the
// real hub by tests/scenarios/reward_pack_paced.scn and relaunch/reward_pack_relaunch/.

#include "economy/reward_pacer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"
#include "engine/time/clock.h"

namespace Rovanta {
namespace {

TEST(RewardPacer, CountdownTextsFromSecondsToDays) {
  const std::pair<int, const char*> cases[] = {
      {0, "0s"},          {-5, "0s"},          {59, "59s"},        {60, "1:00"},
      {245, "4:05"},      {3599, "59:59"},     {3600, "1:00:00"},  {86399, "23:59:59"},
      {86400, "1d 00h"},  {604799, "6d 23h"},  {3628800, "42d 00h"}};
  for (auto [seconds, text] : cases) EXPECT_EQ(RewardPacer::CountdownText(seconds), text) << seconds;
}

class RewardPacerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Stores::Open(world_.dataDir()));
    RewardPacer::Reset();
  }
  void TearDown() override {
    RewardPacer::unlimited = false;
    RewardPacer::Reset();
    engine::Stores::Close();
    engine::Clock::ResetOffset();
  }
  engine::TestWorld world_;
};

TEST_F(RewardPacerStore, ANewSaveStartsWithTheFirstRestsAndATakeIsStoredAtOnce) {
  for (RewardOffer offer : {RewardOffer::Pack1, RewardOffer::Pack3, RewardOffer::Spin}) {
    EXPECT_NEAR(RewardPacer::SecondsLeft(offer), RewardPacer::FirstRestSeconds(offer), 1);
  }
  EXPECT_TRUE(RewardPacer::IsReady(RewardOffer::Spin));
  RewardPacer::Take(RewardOffer::Spin);
  // Read back from the store, as after a kill.
  RewardPacer::Reset();
  EXPECT_NEAR(RewardPacer::SecondsLeft(RewardOffer::Spin),
              RewardPacer::CooldownSeconds(RewardOffer::Spin), 1);
  EXPECT_NEAR(RewardPacer::SecondsLeft(RewardOffer::Pack1),
              RewardPacer::FirstRestSeconds(RewardOffer::Pack1), 1);
}

TEST_F(RewardPacerStore, AClockSetBackCountsTheTimePlayedAndPaysNothingTwice) {
  RewardPacer::Take(RewardOffer::Spin);
  const int taken = RewardPacer::SecondsLeft(RewardOffer::Spin);
  engine::Clock::AddOffsetSeconds(-3600);
  world_.RunFor(60.f);
  EXPECT_NEAR(RewardPacer::SecondsLeft(RewardOffer::Spin), taken - 60, 2) << "not stopped";
  // Forward again to where it was: the hour is not paid a second time.
  engine::Clock::AddOffsetSeconds(3600);
  EXPECT_NEAR(RewardPacer::SecondsLeft(RewardOffer::Spin), taken - 60, 2);
  engine::Clock::AddOffsetSeconds(600);
  EXPECT_NEAR(RewardPacer::SecondsLeft(RewardOffer::Spin), taken - 660, 2) << "and on it counts";
}

TEST_F(RewardPacerStore, ARestLongerThanItsCooldownIsSetAsideAndTheOfferIsFree) {
  RewardPacer::Take(RewardOffer::Spin);
  RewardPacer::Reset();
  engine::SaveStore::Save<int>(RewardPacer::Key(RewardOffer::Spin), 999999999);
  engine::testing::LogCapture logs;
  EXPECT_TRUE(RewardPacer::IsReady(RewardOffer::Spin));
  EXPECT_TRUE(logs.AnyProblemContains("set 'RewardWait_Spin' aside"));
}

TEST_F(RewardPacerStore, ADevelopmentRunHasEveryOfferFreeAndStoresNothing) {
  RewardPacer::unlimited = true;
  RewardPacer::Take(RewardOffer::Pack3);
  EXPECT_TRUE(RewardPacer::IsReady(RewardOffer::Pack3));
  EXPECT_FALSE(engine::SaveStore::KeyExists(RewardPacer::Key(RewardOffer::Pack3)));
}

}  // namespace
}  // namespace Rovanta
