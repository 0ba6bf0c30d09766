// Single tweens through the real frame loop: transform shortcuts, value tweens, easing, time
// scale, delays, completion, kills and the death of targets.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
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
using engine::Quaternion;
using engine::TestWorld;
using engine::Time;
using engine::Transform;
using engine::Tween;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

// A failure is reported at these lines and not at the caller's, so a caller that loops over cases
// needs a SCOPED_TRACE to tell which one failed.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Values a getter/setter tween drives, as a UI element would hold them.
class Holder : public engine::Component {
 public:
  float alpha = 0.f;
  Vector2 anchored{0.f};
  Vector4 colour{1.f};
  Vector3 offset{0.f};
};

}  // namespace

TEST(TransformTweens, PassTheDefaultOutQuadAtMidTimeAndEndExactly) {
  struct Case {
    const char* name;
    // A function and not a finished tween, because the object to move is created anew in each
    // case's own world.
    std::function<Tween(Transform*)> make;  // over one second
    std::function<Vector3(Transform*)> read;
    // The whole vector is compared, so a one-axis tween lists the untouched axes at their start
    // values. DOMoveY to 8 expects (11, 8, 3), which also shows that x and z were left alone.
    Vector3 end;
    bool world;  // read back through the parent's matrix: not bit-exact
  };
  auto position = [](Transform* t) { return t->position(); };
  auto local = [](Transform* t) { return t->localPosition(); };
  auto scale = [](Transform* t) { return t->localScale(); };
  // The object sits at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3).
  const Case cases[] = {
      {"DOMove",
       [](Transform* t) { return DOMove(t, Vector3(20, 5, 5), 1.f); },
       position,
       {20, 5, 5},
       true},
      {"DOMoveY", [](Transform* t) { return DOMoveY(t, 8.f, 1.f); }, position, {11, 8, 3}, true},
      {"DOLocalMove",
       [](Transform* t) { return DOLocalMove(t, Vector3(4, 4, 4), 1.f); },
       local,
       {4, 4, 4},
       false},
      {"DOLocalMoveX",
       [](Transform* t) { return DOLocalMoveX(t, -1.f, 1.f); },
       local,
       {-1, 2, 3},
       false},
      {"DOLocalMoveY",
       [](Transform* t) { return DOLocalMoveY(t, -1.f, 1.f); },
       local,
       {1, -1, 3},
       false},
      {"DOLocalMoveZ",
       [](Transform* t) { return DOLocalMoveZ(t, -1.f, 1.f); },
       local,
       {1, 2, -1},
       false},
      {"DOScale uniform",
       [](Transform* t) { return DOScale(t, 2.5f, 1.f); },
       scale,
       {2.5f, 2.5f, 2.5f},
       false},
      {"DOScale vector",
       [](Transform* t) { return DOScale(t, Vector3(0, 2, 3), 1.f); },
       scale,
       {0, 2, 3},
       false},
      {"DOScaleX", [](Transform* t) { return DOScaleX(t, 0.f, 1.f); }, scale, {0, 1, 1}, false},
      {"DOScaleY", [](Transform* t) { return DOScaleY(t, 0.f, 1.f); }, scale, {1, 0, 1}, false},
      {"DOScaleZ", [](Transform* t) { return DOScaleZ(t, 3.f, 1.f); }, scale, {1, 1, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Transform* parent = world.Create("Parent")->transform();
    parent->SetLocalPosition(Vector3(10, 0, 0));
    Transform* t = world.Create("Moved", parent)->transform();
    t->SetLocalPosition(Vector3(1, 2, 3));
    // Read through the same function as the later checks, so the start is in the space the tween
    // works in: (11, 2, 3) for the world cases and (1, 2, 3) for the local ones.
    Vector3 start = c.read(t);

    Tween tween = c.make(t);
    ASSERT_TRUE(tween.IsActive());
    world.Frames(kSecond / 2);
    // OutQuad(0.5) is 0.75, so DOMove from x = 11 to 20 should stand at 11 + 9 * 0.75 = 17.75.
    ExpectNear(c.read(t), start + (c.end - start) * OutQuad(0.5f), 1e-4f);
    EXPECT_TRUE(tween.IsPlaying());

    world.Frames(kSecond / 2);
    if (c.world) {
      ExpectNear(c.read(t), c.end, 1e-5f);
    } else {
      EXPECT_EQ(c.read(t), c.end);
    }
    // The handle goes inactive in the very frame that writes the end value, with no extra frame in
    // between.
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST(TransformTweens, OvershootingEasesAreNotClamped) {
  TestWorld world;
  Transform* t = world.Create("Badge")->transform();
  DOScale(t, 2.f, 1.f).SetEase(Ease::OutBack);
  world.Frames(kSecond / 2);
  // OutBack gives about 1.0877 at half time, so a scale going from 1 to 2 stands near 2.0877. A
  // clamp to the end value would stop it at 2 and fail the next check as well.
  EXPECT_NEAR(t->localScale().x, 1.f + engine::EaseValue(Ease::OutBack, 0.5f), 1e-4f);
  EXPECT_GT(t->localScale().x, 2.f);
  world.Frames(kSecond / 2);
  EXPECT_EQ(t->localScale(), Vector3(2.f));
}

TEST(TransformTweens, OverlapOnOneTargetWithoutKillingEachOther) {
  TestWorld world;
  Transform* t = world.Create("Button")->transform();
  // Neither move below has a say in z, so the 9 must still be there at the end.
  t->SetLocalPosition(Vector3(0, 0, 9));
  int completed = 0;
  // One-axis tweens share the object: each writes its own axis only.
  DOLocalMoveX(t, 5.f, 1.f).OnComplete([&] { ++completed; });
  DOLocalMoveY(t, 7.f, 0.5f).OnComplete([&] { ++completed; });
  // Two whole-vector tweens of one property: the younger writes last while both run; the
  // elder carries on alone and ends on its own value.
  Tween elder = DOScale(t, 3.f, 1.f).SetEase(Ease::Linear);
  // The order of creation matters here: the elder is updated first in each frame, and the younger
  // then overwrites it.
  Tween younger = DOScale(t, 0.5f, 0.5f).SetEase(Ease::Linear);
  world.Frames(kSecond / 4);
  EXPECT_TRUE(elder.IsActive());
  // The younger started, in the first frame, from where the elder had just put the scale.
  float youngerStart = 1.f + 2.f / kSecond;
  // The start is 1 + 2/60, about 1.0333, the elder's value after one frame. The younger is
  // half-way at frame 15, so the scale is about 0.7667.
  EXPECT_NEAR(t->localScale().x, youngerStart + (0.5f - youngerStart) * 0.5f, 1e-4f);
  world.Frames(kSecond / 4);
  EXPECT_FALSE(younger.IsActive());
  EXPECT_TRUE(elder.IsActive());
  world.Frames(kSecond / 2);
  EXPECT_EQ(t->localPosition(), Vector3(5, 7, 9));
  EXPECT_EQ(t->localScale(), Vector3(3.f));
  // The two moves carry a callback and the two scales do not, so each move has completed once.
  EXPECT_EQ(completed, 2);
}

TEST(TransformTweens, AbsoluteRotationTakesTheShortestPath) {
  struct Case {
    const char* name;
    Vector3 end;         // Euler degrees
    Quaternion halfway;  // with linear easing
  };
  // Each halfway value is half of the short way round: 190 degrees is the same orientation as
  // -170, whose half is -85. Taking 270 the long way would stand at 135 instead of -45, half a
  // turn off.
  const Case cases[] = {
      {"quarter turn", {0, 0, 90}, engine::AngleAxis(45, Vector3(0, 0, 1))},
      {"270 is -90", {0, 0, 270}, engine::AngleAxis(-45, Vector3(0, 0, 1))},
      {"190 is -170", {0, 0, 190}, engine::AngleAxis(-85, Vector3(0, 0, 1))},
      {"windmill -375 is -15", {-375, 0, 0}, engine::AngleAxis(-7.5f, Vector3(1, 0, 0))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld world;
    Transform* t = world.Create("Icon")->transform();
    DOLocalRotate(t, c.end, 1.f).SetEase(Ease::Linear);
    world.Frames(kSecond / 2);
    EXPECT_LT(engine::Angle(t->localRotation(), c.halfway), 0.05f);
    world.Frames(kSecond / 2);
    // Orientations are compared by the angle between them and not by Euler numbers, since 270 and
    // -90 describe the same end.
    EXPECT_LT(engine::Angle(t->localRotation(), engine::Euler(c.end)), 1e-3f);
  }
}

TEST(TransformTweens, WorldRotationIsReachedUnderARotatedParent) {
  TestWorld world;
  Transform* parent = world.Create("Parent")->transform();
  parent->SetLocalEulerAngles(Vector3(0, 90, 0));
  Transform* t = world.Create("Child", parent)->transform();
  DORotate(t, Vector3(0, 0, 90), 0.5f);
  world.Frames(kSecond / 2);
  // rotation() is the world rotation. Writing the target as a local rotation would leave the
  // parent's quarter turn about y in the result.
  EXPECT_LT(engine::Angle(t->rotation(), engine::Euler(0, 0, 90)), 1e-2f);
}

TEST(TransformTweens, RelativeRotationTurnsTheWholeAngleAboutTheLocalAxis) {
  struct Case {
    Ease ease;
    float seconds;
    float degrees;
  };
  // The frame-by-frame count below needs steps under 180 degrees. The first case turns 3660 / 60 =
  // 61 degrees a frame, the second at most about 31.5, in its first frames, and the third -24.
  const Case cases[] = {
      {Ease::Linear, 1.f, 3660.f},   // ten turns and 60 degrees
      {Ease::OutQuad, 4.f, 3780.f},  // a roulette spin: 10 turns to sector 3
      {Ease::Linear, 0.5f, -720.f},  // backwards
  };
  const Vector3 z(0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    TestWorld world;
    Transform* wheel = world.Create("Wheel")->transform();
    // Tilted, so that the local z axis is not the world's.
    const Quaternion start = engine::Euler(90, 30, 0);
    wheel->SetLocalRotation(start);
    DORotateRelative(wheel, z, c.degrees, c.seconds).SetEase(c.ease);

    // Follow the turn frame by frame about the local axis; no frame turns half a circle.
    float turned = 0.f;
    float last = 0.f;
    int frames = static_cast<int>(c.seconds * kSecond);
    for (int i = 1; i <= frames; ++i) {
      world.Frame();
      // Multiplying by the inverse of the start takes the tilt out, so what remains is the turn in
      // the wheel's own frame. It is applied to the x axis, whose image stays in the xy plane if
      // the turn is about z.
      Vector3 x = glm::inverse(start) * wheel->localRotation() * Vector3(1, 0, 0);
      EXPECT_NEAR(x.z, 0.f, 1e-4f);  // still a turn about local z only
      float angle = glm::degrees(std::atan2(x.y, x.x));
      // atan2 only gives angles between -180 and 180, so the signed difference to the last frame
      // is added up instead. At 61 degrees a frame the angle goes from 122 to -177, and the
      // difference is still 61.
      turned += engine::DeltaAngle(last, angle);
      last = angle;
      if (i == frames / 2) {
        // The eased spin has covered three quarters of its angle at half time, 2835 of 3780
        // degrees, while the linear ones have covered half.
        float expected = c.degrees * engine::EaseValue(c.ease, 0.5f);
        EXPECT_NEAR(turned, expected, 0.05f);
      }
    }
    EXPECT_NEAR(turned, c.degrees, 0.05f);
    // The final orientation alone cannot show whole turns, as 3660 degrees looks like 60; the sum
    // checked above does that. Multiplying on the right makes the expected turn one about the
    // local axis.
    EXPECT_LT(engine::Angle(wheel->localRotation(), start * engine::AngleAxis(c.degrees, z)),
              0.05f);
  }
}

TEST(Tween, TimeScaleFreezesOrSpeedsScaledTweensOnly) {
  struct Case {
    float scale;
    bool ignoreTimeScale;
    int frames;
    float share;  // of the way, with linear easing over one second
  };
  // The share is frames / 60 times the scale, or frames / 60 alone when the scale is ignored: 10
  // frames at scale 3 give 0.5.
  const Case cases[] = {
      {0.f, false, 120, 0.f}, {0.f, true, 30, 0.5f}, {1.f, false, 30, 0.5f},
      {2.f, false, 15, 0.5f}, {2.f, false, 30, 1.f}, {3.f, false, 10, 0.5f},
      {2.f, true, 30, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " unscaled " << c.ignoreTimeScale
                                    << " frames " << c.frames);
    TestWorld world;
    Transform* t = world.Create("Moved")->transform();
    Time::SetTimeScale(c.scale);
    Tween tween = DOLocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear).SetUpdate(c.ignoreTimeScale);
    world.Frames(c.frames);
    EXPECT_NEAR(t->localPosition().x, c.share, 1e-4f);
    // Only a tween that has come the whole way has ended; the frozen one, with a share of 0,
    // counts as active.
    EXPECT_EQ(tween.IsActive(), c.share < 1.f);
    if (c.scale == 0.f && !c.ignoreTimeScale) {
      // Frozen, not ended: it picks up where it stood.
      Time::SetTimeScale(1.f);
      world.Frames(kSecond / 2);
      // Half a second after the thaw it is half-way, so the 120 frozen frames have added nothing.
      EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
    }
  }
}

TEST(Tween, OnCompleteRunsOnceOnTheFrameTheDurationIsReached) {
  TestWorld world;
  Transform* t = world.Create("Text")->transform();
  // Keeping the frame numbers in a list checks with one comparison both how often the callback ran
  // and when.
  std::vector<uint64_t> completedAt;
  Tween tween =
      DOScale(t, 1.1f, 0.5f).OnComplete([&] { completedAt.push_back(Time::frameCount()); });
  // 0.5 s is 30 frames, and after 29 nothing may have completed yet.
  world.Frames(kSecond / 2 - 1);
  EXPECT_TRUE(completedAt.empty());
  EXPECT_TRUE(tween.IsActive());
  world.Frame();
  EXPECT_EQ(completedAt, std::vector<uint64_t>{30});
  EXPECT_FALSE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());

  // A finished handle (and an empty one) stays safe to use and does nothing.
  tween.SetEase(Ease::Linear).SetDelay(1.f).OnComplete([&] { completedAt.push_back(0); });
  tween.Kill(true);
  Tween().Kill(true);
  EXPECT_FALSE(Tween());
  world.Frames(kSecond);
  EXPECT_EQ(completedAt.size(), 1u);
  EXPECT_EQ(t->localScale(), Vector3(1.1f));
}

TEST(Tween, OnCompleteCanChainTheNextTweens) {
  // A press animation: shrink and sink, then back; the purchase after the second step.
  TestWorld world;
  Transform* t = world.Create("Buy")->transform();
  uint64_t purchasedAt = 0;
  DOLocalMoveY(t, -1.5f, 0.1f);
  // The end value is written before the callback runs, so the callback can read 0.95 and the next
  // scale begins from it.
  DOScale(t, 0.95f, 0.1f).OnComplete([&] {
    EXPECT_EQ(t->localScale(), Vector3(0.95f));
    DOScale(t, 1.f, 0.1f);
    // The inner lambda runs after the outer one has returned. That works because capturing by
    // reference through the outer lambda still refers to the test's own variable.
    DOLocalMoveY(t, 0.f, 0.1f).OnComplete([&] { purchasedAt = Time::frameCount(); });
  });
  world.Frames(kSecond);
  // The first pair ends at frame 6 and the second pair, made during that frame, needs six more.
  EXPECT_EQ(purchasedAt, 12u);  // 0.2 s after the click
  EXPECT_EQ(t->localScale(), Vector3(1.f));
  EXPECT_EQ(t->localPosition(), Vector3(0.f));
}

TEST(Tween, DelayHoldsTheStartAndTheStartValueIsReadAfterIt) {
  TestWorld world;
  Transform* t = world.Create("Moved")->transform();
  Tween tween = DOLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
  world.Frames(20);
  EXPECT_EQ(t->localPosition().x, 0.f);
  t->SetLocalPosition(Vector3(4, 0, 0));  // moved by game code during the delay
  world.Frames(10);
  // Frame 30 is the last of the delay. The tween has not written yet, so the position set by hand
  // still stands.
  EXPECT_EQ(t->localPosition().x, 4.f);
  // Waiting out a delay counts as playing, unlike a pause.
  EXPECT_TRUE(tween.IsPlaying());
  world.Frames(kSecond / 2);
  // Half-way from 4 to 10 is 7. A start value read when the tween was made would give 5.
  EXPECT_NEAR(t->localPosition().x, 7.f, 1e-3f);
  world.Frames(kSecond / 2);
  EXPECT_EQ(t->localPosition().x, 10.f);
}

TEST(Tween, KillStopsWhereItStandsOrCompletesAtOnce) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    TestWorld world;
    Transform* t = world.Create("Moved")->transform();
    int completed = 0;
    Tween tween = DOLocalMoveX(t, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    world.Frames(kSecond / 4);
    tween.Kill(complete);
    // Read after the kill, so a dropped tween is held to the place where it stopped, 2.5 after a
    // quarter of the way.
    float expected = complete ? 10.f : t->localPosition().x;
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(completed, complete ? 1 : 0);
    world.Frames(kSecond);
    EXPECT_EQ(t->localPosition().x, expected);
    // Checked again a second later, so that a completion forced by the kill is not followed by a
    // second one.
    EXPECT_EQ(completed, complete ? 1 : 0);
  }
}

TEST(Tween, PauseHoldsAndPlayResumes) {
  TestWorld world;
  Transform* t = world.Create("Moved")->transform();
  Tween tween = DOLocalMoveX(t, 1.f, 1.f).SetEase(Ease::Linear);
  world.Frames(15);
  tween.Pause();
  world.Frames(60);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_NEAR(t->localPosition().x, 0.25f, 1e-4f);
  tween.Play();
  // 15 frames before the pause and 15 after it make 30, so the 60 paused frames do not count
  // towards the duration.
  world.Frames(15);
  EXPECT_NEAR(t->localPosition().x, 0.5f, 1e-4f);
}

TEST(Tween, KillByObjectEndsEverythingBoundToIt) {
  TestWorld world;
  Transform* a = world.Create("A")->transform();
  Transform* b = world.Create("B")->transform();
  Tween move = DOLocalMoveX(a, 1.f, 1.f);
  Tween scale = DOScale(a, 2.f, 1.f);
  // It moves B but is linked to A, so killing by A has to find it through the link and not through
  // its target.
  Tween linked = DOLocalMoveX(b, 1.f, 1.f).SetLink(a->gameObject());
  Tween other = DOLocalMoveY(b, 1.f, 1.f);
  // An object's tweens include those of its transform.
  EXPECT_EQ(DOTween::Kill(a->gameObject()), 3);
  EXPECT_FALSE(move.IsActive() || scale.IsActive() || linked.IsActive());
  EXPECT_TRUE(other.IsActive());
  EXPECT_EQ(DOTween::ActiveCount(), 1);
  // Nothing bound to A's transform is left, and a second kill reports 0.
  EXPECT_EQ(DOTween::Kill(a), 0);
  // Completing counts as a kill as well: the one tween left on B is counted, and y has jumped to
  // its end value.
  EXPECT_EQ(DOTween::Kill(b, true), 1);
  EXPECT_EQ(b->localPosition().y, 1.f);
  EXPECT_EQ(DOTween::KillAll(), 0);
}

// Each way an object can die; the tween's memory of it must never be used again (the ASan
// build turns a late touch into a failure).
TEST(Tween, DiesWithItsTargetAndNeverTouchesItAgain) {
  // The first three take the tweened object itself away, directly or through its parent. In the
  // last one the object lives on and just the linked owner dies.
  enum class Death { Destroy, DestroyImmediate, ParentDestroyed, LinkDestroyed };
  for (Death death :
       {Death::Destroy, Death::DestroyImmediate, Death::ParentDestroyed, Death::LinkDestroyed}) {
    SCOPED_TRACE(static_cast<int>(death));
    TestWorld world;
    GameObject* parent = world.Create("Panel");
    GameObject* object = world.Create("Label", parent->transform());
    GameObject* owner = world.Create("Owner");
    Holder* holder = object->AddComponent<Holder>();
    // The counters are shared with the callbacks that capture them by value, so even a callback
    // that ran too late would count into live memory and show up as a failed check.
    auto writes = std::make_shared<int>(0);
    auto completed = std::make_shared<int>(0);

    Tween move = DOLocalMoveY(object->transform(), 5.f, 1.f).OnComplete([=] { ++*completed; });
    // The holder passed first is what ties this tween to the component's life. The getter and
    // setter keep a bare pointer to it, so neither may be called once it is gone.
    Tween fade = DOTween::To(
                     holder, [holder] { return holder->alpha; },
                     [holder, writes](float v) {
                       holder->alpha = v;
                       ++*writes;
                     },
                     1.f, 1.f)
                     .OnComplete([=] { ++*completed; });
    if (death == Death::LinkDestroyed) {
      move.SetLink(owner);
      fade.SetLink(owner);
    }
    world.Frames(10);
    // The setter is called once a frame. If this did not hold, the later check that writing has
    // stopped would prove little, hence the assertion.
    ASSERT_EQ(*writes, 10);

    switch (death) {
      case Death::Destroy:
        engine::Destroy(object);
        break;
      case Death::DestroyImmediate:
        engine::DestroyImmediate(object);
        break;
      case Death::ParentDestroyed:
        engine::Destroy(parent);
        break;
      case Death::LinkDestroyed:
        engine::Destroy(owner);
        break;
    }
    world.Frame();  // deferred destroys land at the end of this frame
    // Taken after the frame of the destroy, because a deferred destroy still lets the tween write
    // during that frame.
    int writesAtDeath = *writes;
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    world.Frames(2 * kSecond);
    EXPECT_EQ(*writes, writesAtDeath);
    // Dying with a target is not completing: after two more seconds, past the full duration,
    // neither callback has run.
    EXPECT_EQ(*completed, 0);
    EXPECT_EQ(DOTween::ActiveCount(), 0);
    move.Kill(true);  // a dead target's handle stays harmless
    fade.SetEase(Ease::Linear);
  }
}

TEST(ValueTweens, FloatsVectorsAndColoursGoThroughGetterAndSetter) {
  TestWorld world;
  Holder* h = world.Create("Image")->AddComponent<Holder>();
  h->anchored = Vector2(0, -1000);
  DOTween::To(
      h, [h] { return h->alpha; }, [h](float v) { h->alpha = v; }, 1.f, 1.f);
  // The way a UI helper tweens one coordinate of an anchored position.
  DOTween::To(
      h, [h] { return h->anchored.y; }, [h](float y) { h->anchored.y = y; }, 0.f, 1.f);
  // The setter ignores v.y, because the tween above drives that coordinate and writing the whole
  // vector would overwrite its value. Both can then run on one field.
  DOTween::To(
      h, [h] { return h->anchored; }, [h](Vector2 v) { h->anchored.x = v.x; }, Vector2(300, 0),
      1.f);
  // The default easing is replaced here, so half time means half-way: red goes from 1 to 0.5 and
  // alpha from 1 to 0.75.
  DOTween::To(
      h, [h] { return h->colour; }, [h](Vector4 c) { h->colour = c; }, Vector4(0, 1, 0, 0.5f), 1.f)
      .SetEase(Ease::Linear);
  DOTween::To(
      h, [h] { return h->offset; }, [h](Vector3 v) { h->offset = v; }, Vector3(1, 2, 3), 1.f);
  float unbound = 2.f;
  // With no target there is no object whose death could end this tween, so the captured local must
  // stay alive until it finishes. It does so within the 60 frames below.
  DOTween::To(
      nullptr, [&] { return unbound; }, [&](float v) { unbound = v; }, 4.f, 1.f);

  world.Frames(kSecond / 2);
  // With three quarters of the way done, y is -1000 + 750 = -250, x is 300 * 0.75 = 225 and the
  // unbound float is 2 + 2 * 0.75 = 3.5.
  EXPECT_NEAR(h->alpha, 0.75f, 1e-4f);
  EXPECT_NEAR(h->anchored.y, -250.f, 1e-2f);
  EXPECT_NEAR(h->anchored.x, 225.f, 1e-2f);
  EXPECT_NEAR(h->colour.x, 0.5f, 1e-4f);
  EXPECT_NEAR(h->colour.w, 0.75f, 1e-4f);
  EXPECT_NEAR(unbound, 3.5f, 1e-4f);
  EXPECT_NEAR(h->offset.z, 2.25f, 1e-4f);

  world.Frames(kSecond / 2);
  EXPECT_EQ(h->alpha, 1.f);
  EXPECT_EQ(h->anchored, Vector2(300, 0));
  EXPECT_EQ(h->colour, Vector4(0, 1, 0, 0.5f));
  EXPECT_EQ(unbound, 4.f);
  EXPECT_EQ(h->offset, Vector3(1, 2, 3));
  EXPECT_EQ(DOTween::ActiveCount(), 0);
}

TEST(Tween, AHandleFromAnEarlierEngineIsInert) {
  Tween stale;
  {
    // The world lives just for this block, while the handle outside it survives and is tried
    // against the next world.
    TestWorld first;
    stale = DOScale(first.Create("A")->transform(), 2.f, 1.f);
    ASSERT_TRUE(stale.IsActive());
  }
  TestWorld second;
  Transform* t = second.Create("B")->transform();
  Tween fresh = DOScale(t, 3.f, 1.f);  // very likely the same slot
  EXPECT_FALSE(stale.IsActive());
  // If the old handle were taken for the fresh tween, this call would complete that one and leave
  // B at scale 3.
  stale.Kill(true);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_EQ(t->localScale(), Vector3(1.f));
}

TEST(Tween, RefusesWhatItCannotTweenWithALogLine) {
  TestWorld world;
  enginetest::LogCapture log;
  // The namespace is spelled out because nullptr gives the compiler no argument type to find the
  // function by. With a Transform pointer, as in the next call, the lookup finds it unaided.
  EXPECT_FALSE(engine::DOScale(nullptr, 1.f, 1.f));
  // A zero vector has no direction, so it cannot serve as an axis to turn about.
  EXPECT_FALSE(DORotateRelative(world.Create("T")->transform(), Vector3(0.f), 90.f, 1.f));
  // A typed but empty std::function stands for the getter, and in the next call for the setter.
  // Calling one would throw, so the refusal has to come when the tween is made.
  EXPECT_FALSE(DOTween::To(
      nullptr, std::function<float()>(), [](float) {}, 1.f, 1.f));
  EXPECT_FALSE(DOTween::To(
      nullptr, [] { return 0.f; }, std::function<void(float)>(), 1.f, 1.f));
  // One line for each refusal: no target, no axis, no getter, no setter. None of them leaves a
  // tween behind.
  EXPECT_EQ(log.lines.size(), 4u);
  EXPECT_EQ(DOTween::ActiveCount(), 0);
}
