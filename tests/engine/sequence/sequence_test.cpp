// Sequences, delayed calls and invokes through the real frame loop.

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/test_world.h"
#include "engine/time/time.h"

using engine::GameObject;
using engine::Ref;
using engine::Sequence;
using engine::TestWorld;
using engine::Time;

namespace {

// Needs no behaviour of its own: it gives the tests a component to own sequences and delayed
// calls.
class Host : public engine::Component {};

Host* MakeHost(TestWorld& world) {
  auto* o = world.Create("Host");
  return o->AddComponent<Host>();
}

// Records the frame at which a wait ended.
Sequence WaitThenMark(float seconds, bool real, uint64_t* frame) {
  // Both branches leave *frame untouched until the wait is over, so a caller that starts it at 0
  // can read 0 as "still waiting".
  if (real) {
    co_await engine::WaitRealSeconds(seconds);
  } else {
    co_await engine::WaitSeconds(seconds);
  }
  *frame = Time::frameCount();
}

// Pushes 2 before its first suspension and 3 one frame later, so the numbers in out record when
// each part ran.
Sequence Child(std::vector<int>* out) {
  out->push_back(2);
  co_await engine::NextFrame();
  out->push_back(3);
}

Sequence Parent(std::vector<int>* out) {
  out->push_back(1);
  co_await Child(out);
  out->push_back(4);
}

// Counts before it waits, so the first tick happens inside StartSequence and the total after n
// frames is n + 1.
Sequence Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await engine::NextFrame();
  }
}

}  // namespace

TEST(Sequence, HalfSecondWaitAt60FpsResumesOnTheThirtiethFrame) {
  TestWorld world;
  uint64_t frame = 0;
  // 0.5 s at 60 frames per second is 30 frames, so frame 29 must still be waiting.
  MakeHost(world)->StartSequence(WaitThenMark(0.5f, false, &frame));
  world.Frames(29);
  EXPECT_EQ(frame, 0u);
  world.Frame();
  EXPECT_EQ(frame, 30u);
}

TEST(Sequence, TimeScaleFreezesOrSpeedsScaledWaitsOnly) {
  struct Case {
    float scale;
    int frames;            // frames of 1/60 s
    bool scaledDone;       // a 1 s scaled wait
    bool realDone;         // a 1 s real-time wait
  };
  // At scale 0, 120 frames are 2 s of real time but no scaled time. At scale 2, 30 frames make a
  // full scaled second and only half a real one. The pair at 59 and 60 frames pins the exact frame
  // at scale 1.
  const Case cases[] = {
      {0.f, 120, false, true},
      {1.f, 59, false, false},
      {1.f, 60, true, true},
      {2.f, 30, true, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    Time::SetTimeScale(c.scale);
    uint64_t scaled = 0, real = 0;
    Host* host = MakeHost(world);
    host->StartSequence(WaitThenMark(1.f, false, &scaled));
    host->StartSequence(WaitThenMark(1.f, true, &real));
    world.Frames(c.frames);
    EXPECT_EQ(scaled != 0, c.scaledDone) << "scale " << c.scale << ", " << c.frames << " frames";
    EXPECT_EQ(real != 0, c.realDone) << "scale " << c.scale << ", " << c.frames << " frames";
  }
}

TEST(Sequence, AwaitedChildRunsToItsEndBeforeTheParentGoesOn) {
  TestWorld world;
  std::vector<int> out;
  MakeHost(world)->StartSequence(Parent(&out));
  // Before any frame has run, parent and child have both gone as far as the child's first wait.
  EXPECT_EQ(out, (std::vector<int>{1, 2}));
  world.Frame();
  // The child's end and the parent's next step share a frame; returning from a child costs no
  // extra one.
  EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Sequence, HandleStopsOneSequence) {
  TestWorld world;
  int a = 0, b = 0;
  Host* host = MakeHost(world);
  auto ha = host->StartSequence(Forever(&a));
  host->StartSequence(Forever(&b));
  world.Frames(2);
  host->StopSequence(ha);
  world.Frames(3);
  // One tick at the start and one for each of 2 frames gives 3, and the count stays there once
  // stopped. The other sequence runs through all 5 frames and reaches 6.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 6);
}

TEST(Sequence, DestroyedOrDeactivatedOwnerStopsItsSequencesAndDelayedCalls) {
  for (bool destroy : {true, false}) {
    TestWorld world;
    int ticks = 0;
    int delayed = 0;
    Host* host = MakeHost(world);
    GameObject* o = host->gameObject();
    host->StartSequence(Forever(&ticks));
    // 0.1 s is about 6 frames, so the call is still pending when the owner goes away after one
    // frame.
    host->DelayCall(0.1f, [&] { ++delayed; });
    world.Frame();
    if (destroy) {
      engine::DestroyImmediate(o);
    } else {
      o->SetActive(false);
    }
    world.RunFor(1.f);
    // One tick at the start and one in the single frame before the owner went away; the following
    // second must add none.
    EXPECT_EQ(ticks, 2) << (destroy ? "destroyed" : "deactivated");
    EXPECT_EQ(delayed, 0) << (destroy ? "destroyed" : "deactivated");
  }
}

TEST(Sequence, InvokesSurviveDeactivationAndEndWithTheComponent) {
  TestWorld world;
  int calls = 0;
  Host* host = MakeHost(world);
  host->InvokeRepeating("UpdateTime", [&] { ++calls; }, 0.f, 1.f);
  world.Frame();
  EXPECT_EQ(calls, 1) << "a zero delay calls in the first sequence phase";
  // Unlike sequences and delayed calls, an invoke keeps running while its object is inactive: the
  // call at zero delay plus one for each of the next 2 seconds makes 3.
  host->gameObject()->SetActive(false);
  world.RunFor(2.f);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(host->IsInvoking("UpdateTime"));
  host->CancelInvoke("UpdateTime");
  EXPECT_FALSE(host->IsInvoking("UpdateTime"));
  world.RunFor(2.f);
  EXPECT_EQ(calls, 3);
}

TEST(Sequence, DelayedCallOfADestroyedObjectNeverRuns) {
  TestWorld world;
  bool ran = false;
  Host* host = MakeHost(world);
  // The Ref lets the test ask whether the object is gone; the raw host pointer must not be used
  // after that.
  Ref<GameObject> o(host->gameObject());
  host->DelayCall(0.5f, [&] { ran = true; });
  engine::Destroy(o.get());
  world.RunFor(1.f);
  EXPECT_FALSE(o);
  EXPECT_FALSE(ran);
}

TEST(Sequence, ASequenceMayDestroyItsOwnObject) {
  TestWorld world;
  Host* host = MakeHost(world);
  Ref<GameObject> o(host->gameObject());
  int after = 0;
  // Everything comes in as parameters, which a coroutine copies into its own frame. Captures would
  // live in the lambda object instead, which may be gone when the sequence resumes.
  auto selfDestroy = [](Host* h, int* after) -> Sequence {
    co_await engine::WaitSeconds(0.1f);
    // This destroys the owner while its sequence is running. The body still goes on to the next
    // co_await, where it suspends and is not resumed, so the increment is not reached.
    engine::DestroyImmediate(h->gameObject());
    co_await engine::NextFrame();
    ++*after;
  };
  host->StartSequence(selfDestroy(host, &after));
  world.RunFor(1.f);
  EXPECT_FALSE(o);
  EXPECT_EQ(after, 0);
}

TEST(Sequence, EndOfFrameAndWaitUntil) {
  TestWorld world;
  bool flag = false;
  std::vector<std::string> order;
  Host* host = MakeHost(world);
  auto endOfFrame = [](std::vector<std::string>* order) -> Sequence {
    co_await engine::EndOfFrame();
    order->push_back("end");
  };
  auto until = [](bool* flag, std::vector<std::string>* order) -> Sequence {
    // The condition holds a copy of the pointer and reads the flag afresh at each check, which is
    // how the change made by the test between frames is noticed.
    co_await engine::WaitUntil([flag] { return *flag; });
    order->push_back("until");
  };
  // Started first but finishing last: order follows when each wait ends, not when the sequences
  // were started.
  host->StartSequence(until(&flag, &order));
  host->StartSequence(endOfFrame(&order));
  world.Frames(3);
  EXPECT_EQ(order, (std::vector<std::string>{"end"}));
  flag = true;
  world.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"end", "until"}));
}
