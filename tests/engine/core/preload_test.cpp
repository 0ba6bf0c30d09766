// Values made on the preload worker while the caller does something else.

#include "engine/core/preload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {

TEST(Preload, JobsRunOffTheCallerInTheOrderStartedAndAreTakenOnce) {
  std::atomic<int> step{0};
  Preload<int> slow, quick;
  slow.Start([&] {
    // The sleep keeps this job busy while the next is queued. Were the two run side by side, the
    // quick one would reach the counter first and get 0; run in order, slow takes 0 and quick
    // takes 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return step.fetch_add(1);
  });
  quick.Start([&] { return step.fetch_add(1); });
  EXPECT_EQ(quick.Take(), 1) << "the quick job waits for the one started before it";
  EXPECT_EQ(slow.Take(), 0);
  EXPECT_FALSE(slow.pending());
  EXPECT_EQ(slow.Take(), std::nullopt) << "a value is taken once";

  Preload<std::thread::id> where;
  where.Start([] { return std::this_thread::get_id(); });
  EXPECT_NE(where.Take(), std::this_thread::get_id());

  Preload<int> never;
  EXPECT_FALSE(never.pending());
  EXPECT_EQ(never.Take(), std::nullopt) << "nothing started: the caller makes its own";
}

TEST(Preload, AFailingJobReachesItsTakerAndTheWorkerGoesOn) {
  Preload<int> failing, next;
  // The exception is thrown on the worker but surfaces in Take, on the caller's thread.
  failing.Start([]() -> int { throw std::runtime_error("unreadable"); });
  next.Start([] { return 7; });
  EXPECT_THROW(failing.Take(), std::runtime_error);
  EXPECT_EQ(next.Take(), 7);
}

TEST(Preload, WaitingForPreloadsLetsEveryJobFinishTakenOrNot) {
  std::atomic<bool> ran{false};
  Preload<int> untaken;
  untaken.Start([&] {
    // The flag is set only after the sleep, so a wait that returned early would find it still
    // false.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ran = true;
    return 1;
  });
  WaitForPreloads();
  EXPECT_TRUE(ran) << "a run may end without taking it, but not while it still runs";
  WaitForPreloads();  // nothing pending: returns at once
}

TEST(Preload, AHeldWorkerStartsNothingUntilReleasedAndATakeReleasesIt) {
  std::atomic<bool> ran{false};
  HoldPreloads();
  Preload<int> held;
  held.Start([&] {
    ran = true;
    return 3;
  });
  // Gives a worker that ignored the hold time to run the job; checked at once, the flag could be
  // false merely because the thread had not got there yet.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_FALSE(ran) << "a job started while the worker is held";
  ReleasePreloads();
  WaitForPreloads();
  EXPECT_TRUE(ran);
  EXPECT_EQ(held.Take(), 3);

  // Whoever needs a value cannot be kept waiting by a hold nobody releases.
  HoldPreloads();
  Preload<int> needed;
  needed.Start([] { return 4; });
  // No release comes before this, so Take itself has to lift the hold or the test would hang here.
  EXPECT_EQ(needed.Take(), 4);
  HoldPreloads();
  Preload<int> untaken;
  untaken.Start([] { return 5; });
  // Waiting has to lift a hold as well.
  WaitForPreloads();
  EXPECT_EQ(untaken.Take(), 5);
}

}  // namespace
}  // namespace engine
