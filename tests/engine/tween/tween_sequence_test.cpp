// Tween sequences through the real frame loop: steps at absolute times, Join, intervals,
// callbacks exactly once, long frames, kills, time scale, and children whose targets die.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "engine/tween/do_tween.h"
#include "engine/tween/log_capture.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_frames.h"

using engine::DOTween;
using engine::Ease;
using engine::GameObject;
using engine::TestWorld;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::TweenSequence;
using engine::Vector3;

namespace {

using Events = std::vector<std::pair<std::string, uint64_t>>;  // what happened, at which frame

// Remembers each call with the frame it came in.
auto Mark(Events& events, std::string what) {
  // The frame number is read when the returned callback runs, not when Mark is called. The list is
  // held by reference, so it must outlive every run of the callback, while the label is copied
  // into it.
  return [&events, what] { events.emplace_back(what, Time::frameCount()); };
}

}  // namespace

TEST(TweenSequence, CountdownHitsItsMarksAtAbsoluteTimes) {
  // The start countdown of the mini-game panels: 3, 2, 1 a second apart, each growing to 1.5
  // and shrinking to 0; "GO!" at 3 s growing to 1 and held; the start action at 4 s, then out.
  TestWorld world;
  Transform* text = world.Create("txtTimer")->transform();
  Events events;
  TweenSequence seq = DOTween::Sequence();
  const char* labels[] = {"3", "2", "1"};
  // Round i fills the second from i to i + 1. For i = 1 the label "2" is marked at 1 s, the text
  // grows from 1 s to 1.5 s and shrinks from 1.5 s to 2 s.
  for (int i = 0; i < 3; ++i) {
    seq.InsertCallback(static_cast<float>(i), Mark(events, labels[i]));
    seq.Insert(static_cast<float>(i), DOScale(text, 1.5f, 0.5f));
    seq.Insert(i + 0.5f, DOScale(text, 0.f, 0.5f));
  }
  // After the insert at 3 s the timeline ends at 3.5 s, and the appended steps count on from
  // there. The interval takes it to 4 s, where "start" falls without adding length, and the last
  // shrink ends it at 4.2 s.
  seq.InsertCallback(3.f, Mark(events, "GO!"))
      .Insert(3.f, DOScale(text, 1.f, 0.5f))
      .AppendInterval(0.5f)
      .AppendCallback(Mark(events, "start"))
      .Append(DOScale(text, 0.f, 0.2f))
      .OnComplete(Mark(events, "complete"));
  EXPECT_FLOAT_EQ(seq.Duration(), 4.2f);

  struct Sample {
    int frame;
    float scale;
  };
  // Half-way samples use OutQuad(0.5) = 0.75. Frame 15 is 0.25 s into a half-second step, so the
  // scale is 1 + 0.5 * 0.75 = 1.375; frame 45 gives 1.5 * 0.25 = 0.375. Frame 252 is 4.2 s at 60
  // frames a second.
  const Sample samples[] = {
      {15, 1.f + 0.5f * OutQuad(0.5f)},  // from its initial 1 towards 1.5
      {30, 1.5f},
      {45, 1.5f * (1.f - OutQuad(0.5f))},
      {60, 0.f},
      {90, 1.5f},
      {150, 1.5f},
      {180, 0.f},
      {210, 1.f},
      {239, 1.f},  // held
      {252, 0.f},
  };
  int frame = 0;
  for (const Sample& s : samples) {
    // Frames() advances by a count, not to a frame number, so the samples must stay in ascending
    // order.
    world.Frames(s.frame - frame);
    frame = s.frame;
    EXPECT_NEAR(text->localScale().x, s.scale, 1e-4f) << "frame " << frame;
  }
  EXPECT_EQ(text->localScale(), Vector3(0.f));  // exact at the end
  EXPECT_FALSE(seq.IsActive());
  // A further second would expose a callback that fires again after the end.
  world.Frames(kSecond);
  // A callback at time 0 runs in the first frame the sequence is updated, hence frame 1 for "3".
  // The later ones fall on their time multiplied by 60.
  const Events expected = {{"3", 1},     {"2", 60},      {"1", 120},
                           {"GO!", 180}, {"start", 240}, {"complete", 252}};
  EXPECT_EQ(events, expected);
}

TEST(TweenSequence, JoinRunsBesideThePreviousStepAndAppendWaitsForTheLongest) {
  TestWorld world;
  // The floating income text: grow while rising, hold, then go.
  GameObject* clone = world.Create("TextClone");
  Transform* t = clone->transform();
  // Starting from zero makes the growing scale equal to the eased value itself, 0.75 at frame 15.
  t->SetLocalScale(Vector3(0.f));
  Events events;
  // The second scale step goes from 1 to 1, so it only holds the text for half a second. The
  // callback therefore falls at 1 s, which is frame 60.
  DOTween::Sequence()
      .Append(DOScale(t, 1.f, 0.5f))
      .Join(DOLocalMoveY(t, 55.f, 0.5f))
      .Append(DOScale(t, 1.f, 0.5f))
      .AppendCallback([&events, clone] {
        events.emplace_back("destroy", Time::frameCount());
        // The sequence's own target is destroyed from inside one of its callbacks, and the frames
        // that follow must cope with that.
        engine::Destroy(clone);
      });
  world.Frames(kSecond / 4);
  EXPECT_NEAR(t->localScale().x, OutQuad(0.5f), 1e-4f);
  EXPECT_NEAR(t->localPosition().y, 55.f * OutQuad(0.5f), 1e-3f);
  world.Frames(kSecond / 4);
  EXPECT_EQ(t->localScale(), Vector3(1.f));
  EXPECT_EQ(t->localPosition().y, 55.f);
  world.Frames(kSecond);
  EXPECT_EQ(events, (Events{{"destroy", 60}}));

  // A short joined step does not shorten the timeline: the next Append waits for the longer.
  TestWorld second;
  Transform* u = second.Create("U")->transform();
  TweenSequence seq = DOTween::Sequence()
                          .Append(DOLocalMoveX(u, 1.f, 1.f).SetEase(Ease::Linear))
                          .Join(DOScale(u, 2.f, 0.25f))
                          .Append(DOLocalMoveY(u, 1.f, 0.5f).SetEase(Ease::Linear));
  // The first step lasts 1 s and the joined one 0.25 s, so the last step begins at 1 s and ends at
  // 1.5 s. Counting from the joined step would give 0.75 s.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  second.Frames(kSecond / 2);
  EXPECT_EQ(u->localScale(), Vector3(2.f));
  EXPECT_EQ(u->localPosition().y, 0.f);
  // 45 more frames make 75, or 1.25 s, which is half-way through the step that runs from 1 s to
  // 1.5 s.
  second.Frames(kSecond * 3 / 4);
  EXPECT_NEAR(u->localPosition().y, 0.5f, 1e-4f);
}

TEST(TweenSequence, AppendIntervalHoldsBeforeTheNextStep) {
  TestWorld world;
  Transform* t = world.Create("T")->transform();
  TweenSequence seq = DOTween::Sequence()
                          .Append(DOScale(t, 2.f, 0.5f))
                          .AppendInterval(0.5f)
                          .Append(DOScale(t, 0.f, 0.5f));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  world.Frames(kSecond / 2);
  // Each pass checks before it steps, so frames 30 to 59 are looked at and the loop leaves the
  // world at frame 60, where the next step begins.
  for (int i = 0; i < kSecond / 2; ++i) {
    EXPECT_EQ(t->localScale(), Vector3(2.f)) << "frame " << Time::frameCount();
    world.Frame();
  }
  world.Frames(kSecond / 4);
  // 15 frames into the shrink the scale is 2 * (1 - 0.75) = 0.5.
  EXPECT_NEAR(t->localScale().x, 2.f * (1.f - OutQuad(0.5f)), 1e-4f);
  world.Frames(kSecond / 4);
  EXPECT_EQ(t->localScale(), Vector3(0.f));
}

TEST(TweenSequence, LongFramesRunEveryStepOnceInOrderAndLandOnExactValues) {
  // The same timeline at 60 fps and at the longest frame the loop allows (1/3 s).
  auto run = [](float frame, Vector3* endScale) {
    TestWorld world;
    Transform* t = world.Create("T")->transform();
    std::vector<std::string> log;
    TweenSequence seq = DOTween::Sequence();
    // The marks lie 0.05 s apart, from 0 to 0.95 s. A first frame of 1/3 s passes those at 0 to
    // 0.3 s, so cb0 to cb6 have to run within that one frame.
    for (int k = 0; k < 20; ++k) {
      seq.InsertCallback(0.05f * k, [&log, k] { log.push_back("cb" + std::to_string(k)); });
    }
    seq.Append(DOScale(t, 2.f, 0.1f).OnComplete([&log] { log.push_back("grown"); }))
        .Append(DOScaleX(t, 5.f, 0.1f).OnComplete([&log] { log.push_back("widened"); }))
        .Append(DOLocalMoveY(t, 3.f, 0.45f).OnComplete([&log] { log.push_back("raised"); }))
        .OnComplete([&log] { log.push_back("complete"); });
    // The three appended steps take 0.65 s together, so even counted from the last mark at 0.95 s
    // they are over by 1.6 s, within the 2 s run here.
    world.RunFor(2.f, frame);
    *endScale = t->localScale();
    EXPECT_EQ(t->localPosition(), Vector3(0, 3, 0));
    return log;
  };
  Vector3 smooth, jumpy;
  std::vector<std::string> at60 = run(TestWorld::kFrame, &smooth);
  std::vector<std::string> atLong = run(1.f / 3.f, &jumpy);
  // The widening starts from the grown scale, even when one frame jumps over both.
  EXPECT_EQ(jumpy, Vector3(5, 2, 2));
  EXPECT_EQ(smooth, jumpy);
  // 20 callbacks, three child completions and the sequence's own make 24. The assertion stops the
  // test before front() and back() could read an empty list.
  ASSERT_EQ(atLong.size(), 24u);
  EXPECT_EQ(atLong.front(), "cb0");
  EXPECT_EQ(atLong.back(), "complete");
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(std::count(atLong.begin(), atLong.end(), "cb" + std::to_string(k)), 1) << k;
  }
  // Callbacks keep their time order, and every child completes once, in order.
  std::vector<std::string> callbacks, children, callbacks60, children60;
  // rfind with position 0 can only match at the start of the string, so this sorts entries by the
  // prefix "cb". The groups are compared apart, which leaves open how callbacks and child
  // completions interleave.
  for (const auto& e : atLong) (e.rfind("cb", 0) == 0 ? callbacks : children).push_back(e);
  for (const auto& e : at60) (e.rfind("cb", 0) == 0 ? callbacks60 : children60).push_back(e);
  EXPECT_EQ(callbacks, callbacks60);
  EXPECT_EQ(children, (std::vector<std::string>{"grown", "widened", "raised", "complete"}));
  EXPECT_EQ(children60, children);
}

TEST(TweenSequence, GoesOnWhenAChildsTargetDies) {
  TestWorld world;
  Transform* a = world.Create("A")->transform();
  GameObject* bObject = world.Create("B");
  Transform* b = bObject->transform();
  Events events;
  // This tween is made on its own so that its handle can be checked later. Its "b done" must not
  // appear, because B dies long before the step's turn at 1 s.
  Tween bSecond = DOLocalMoveX(b, 20.f, 0.5f).OnComplete(Mark(events, "b done"));
  DOTween::Sequence()
      .Append(DOLocalMoveX(a, 10.f, 0.5f))
      .Join(DOLocalMoveX(b, 10.f, 0.5f))
      .Append(DOLocalMoveX(a, 20.f, 0.5f))
      .Append(bSecond)
      .AppendCallback(Mark(events, "callback"))
      .OnComplete(Mark(events, "complete"));
  world.Frames(10);
  engine::Destroy(bObject);  // mid-way through its first step
  world.Frames(2 * kSecond);
  EXPECT_EQ(a->localPosition().x, 20.f);
  EXPECT_FALSE(bSecond.IsActive());
  // The dead child keeps its half second in the timeline: two steps on A end at 1 s, the lost step
  // takes the time to 1.5 s, and the callback comes at frame 90 as if B had lived.
  EXPECT_EQ(events, (Events{{"callback", 90}, {"complete", 90}}));
}

TEST(TweenSequence, DiesWholeWithItsLink) {
  TestWorld world;
  // The text is no child of the panel and outlives it, so only the link can end this sequence.
  GameObject* panel = world.Create("Panel");
  Transform* t = world.Create("Text")->transform();
  Events events;
  Tween child = DOScale(t, 2.f, 1.f);
  TweenSequence seq = DOTween::Sequence()
                          .InsertCallback(0.1f, Mark(events, "early"))
                          .Insert(0.f, child)
                          .InsertCallback(0.5f, Mark(events, "late"))
                          .OnComplete(Mark(events, "complete"))
                          .SetLink(panel);
  world.Frames(15);
  engine::Destroy(panel);
  world.Frame();  // the panel goes at the end of this frame
  // Taken after the frame that removes the panel, since the tween may still move the text during
  // that frame. From here on the scale must not change.
  Vector3 scale = t->localScale();
  // Its children end with it, even before the sequence is next looked at.
  EXPECT_FALSE(seq.IsActive());
  EXPECT_FALSE(child.IsActive());
  world.Frames(kSecond);
  // 0.1 s is frame 6, before the panel goes. "late" was due at frame 30, and neither it nor
  // "complete" may run once the link is dead.
  EXPECT_EQ(events, (Events{{"early", 6}}));
  EXPECT_EQ(t->localScale(), scale);
}

TEST(TweenSequence, KillDropsTheRestOrCompletesItAtOnce) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    TestWorld world;
    Transform* t = world.Create("T")->transform();
    Events events;
    Tween grow = DOScale(t, 2.f, 0.5f);
    Tween move = DOLocalMoveX(t, 4.f, 0.5f).SetEase(Ease::Linear);
    TweenSequence seq = DOTween::Sequence()
                            .AppendCallback(Mark(events, "first"))
                            .Append(grow)
                            .AppendCallback(Mark(events, "middle"))
                            .Append(move)
                            .AppendCallback(Mark(events, "last"))
                            .OnComplete(Mark(events, "complete"));
    // The move runs from frame 30 to frame 60, so at frame 40 it has done a third of its way and x
    // is about 1.33.
    world.Frames(40);  // inside the move
    Vector3 position = t->localPosition();
    seq.Kill(complete);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(grow.IsActive());
    EXPECT_FALSE(move.IsActive());
    world.Frames(kSecond);
    Events expected = {{"first", 1}, {"middle", 30}};
    if (complete) {
      // Kill(true) runs what is left within the call itself, so the outstanding callbacks carry
      // frame 40 and not the frames they were due in.
      expected.emplace_back("last", 40);
      expected.emplace_back("complete", 40);
      EXPECT_EQ(t->localPosition(), Vector3(4, 0, 0));
    } else {
      EXPECT_EQ(t->localPosition(), position);
    }
    EXPECT_EQ(t->localScale(), Vector3(2.f));
    EXPECT_EQ(events, expected);
  }
}

TEST(TweenSequence, RunsOnItsOwnClock) {
  struct Case {
    float scale;
    bool ignoreTimeScale;
    float delay;
    uint64_t frame;  // of a callback at 0.5 s; 0: not within two seconds
  };
  // The delay runs on the same clock as the timeline. At scale 3 the delay of 1 s plus 0.5 s is
  // 1.5 s of scaled time, which passes in 0.5 s or 30 frames; at scale 1 it takes 90.
  const Case cases[] = {
      {1.f, false, 0.f, 30}, {0.f, false, 0.f, 0},  {2.f, false, 0.f, 15},
      {0.f, true, 0.f, 30},  {1.f, false, 1.f, 90}, {3.f, false, 1.f, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " unscaled " << c.ignoreTimeScale
                                    << " delay " << c.delay);
    TestWorld world;
    Time::SetTimeScale(c.scale);
    Events events;
    DOTween::Sequence()
        .InsertCallback(0.5f, Mark(events, "due"))
        .SetUpdate(c.ignoreTimeScale)
        .SetDelay(c.delay);
    world.Frames(2 * kSecond);
    const Events expected = c.frame ? Events{{"due", c.frame}} : Events{};
    EXPECT_EQ(events, expected);
  }
}

TEST(TweenSequence, NestsInsideAnotherSequence) {
  TestWorld world;
  Transform* t = world.Create("Badge")->transform();
  Events events;
  TweenSequence inner = DOTween::Sequence()
                            .Append(DOScale(t, 1.5f, 0.3f))
                            .AppendCallback(Mark(events, "inner"))
                            .Append(DOScale(t, 1.f, 0.2f));
  // The inner sequence begins after the 0.5 s interval and lasts 0.5 s. Its callback at 0.3 s
  // lands at 0.8 s, frame 48, and the outer one at 1 s, frame 60.
  DOTween::Sequence().AppendInterval(0.5f).Append(inner).AppendCallback(Mark(events, "outer"));
  world.Frames(kSecond / 2);
  // While the outer interval runs, the inner sequence must not move on its own.
  EXPECT_EQ(t->localScale(), Vector3(1.f));
  world.Frames(kSecond);
  EXPECT_EQ(events, (Events{{"inner", 48}, {"outer", 60}}));
}

TEST(TweenSequence, RefusesStepsItCannotHonour) {
  TestWorld world;
  // Declared after the world, so it is destroyed first and takes its sink away before the world is
  // torn down.
  enginetest::LogCapture log;
  Transform* t = world.Create("T")->transform();
  Tween shared = DOScale(t, 2.f, 1.f);
  Tween killed = DOScale(t, 2.f, 1.f);
  killed.Kill();
  TweenSequence first = DOTween::Sequence().Append(shared);
  TweenSequence second = DOTween::Sequence()
                             .Append(shared)   // already in a sequence
                             .Append(killed);  // ended
  second.Append(second);                       // itself
  second.Append(first);                        // holds a step, fine
  first.Append(second);                        // would hold itself
  first.AppendInterval(1.f);                   // placed inside second already
  Tween running = DOScale(t, 3.f, 1.f);
  // One frame starts both the second sequence and the free tween, which is what makes the next two
  // calls refusable.
  world.Frame();
  second.Append(running);      // already moving
  second.AppendInterval(1.f);  // started
  // Refused steps add no length. The second sequence holds just the first one, and that holds just
  // the shared tween of 1 s.
  EXPECT_EQ(second.Duration(), 1.f);
  EXPECT_EQ(first.Duration(), 1.f);
  // One line per refusal: two in the chain that builds the second sequence, one for appending it
  // to itself, two on the first sequence and two after the frame. Appending the first to the
  // second is accepted and logs nothing.
  EXPECT_EQ(log.lines.size(), 7u);
}
