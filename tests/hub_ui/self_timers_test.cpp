// Objects that switch themselves off or remove themselves after their life time, counted in
// scaled game time through the real frame loop.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"
#include "hub_ui/destroy_self.h"
#include "hub_ui/un_enable_self.h"

TEST(UnEnableSelfTimer, SwitchesItsObjectOffAfterItsLifeTime) {
  engine::TestWorld world;
  auto* tip = world.Create("Tip");
  tip->SetActive(false);  // as a scene sets the field before the object comes on
  tip->AddComponent<UnEnableSelf>()->lifeTime = 1.f;
  tip->SetActive(true);
  world.RunFor(0.9f);
  EXPECT_TRUE(tip->activeSelf());
  world.RunFor(0.2f);
  EXPECT_FALSE(tip->activeSelf());
}

TEST(UnEnableSelfTimer, ASecondEnableRestartsTheCountAndDropsThePendingSwitchOff) {
  engine::TestWorld world;
  auto* tip = world.Create("Tip");
  tip->AddComponent<UnEnableSelf>();  // 1.5 s
  world.RunFor(1.f);
  tip->SetActive(false);  // switched off by someone else, and on again soon after
  world.RunFor(0.2f);
  tip->SetActive(true);

  world.RunFor(1.f);  // 2.2 s after the first enable, 1 s after the second
  EXPECT_TRUE(tip->activeSelf()) << "the first count must not cut the second life short";
  world.RunFor(0.6f);
  EXPECT_FALSE(tip->activeSelf());
}

TEST(UnEnableSelfTimer, WaitsWhileTheGameIsFrozen) {
  engine::TestWorld world;
  auto* tip = world.Create("Tip");
  tip->AddComponent<UnEnableSelf>();
  engine::Time::SetTimeScale(0.f);
  world.RunFor(3.f);
  EXPECT_TRUE(tip->activeSelf());
  engine::Time::SetTimeScale(1.f);
  world.RunFor(1.6f);
  EXPECT_FALSE(tip->activeSelf());
}

TEST(DestroySelfTimer, RemovesItsObjectAfterItsLifeTimeCountedFromFirstActive) {
  struct Case {
    const char* name;
    bool startsInactive;
  };
  for (const Case& c : {Case{"active at once", false}, Case{"activated later", true}}) {
    SCOPED_TRACE(c.name);
    engine::TestWorld world;
    auto* effect = world.Create("Effect");
    if (c.startsInactive) effect->SetActive(false);
    effect->AddComponent<DestroySelf>();
    engine::Ref<engine::GameObject> ref = effect;
    if (c.startsInactive) {
      world.RunFor(5.f);
      ASSERT_TRUE(ref) << "no count before the object is first active";
      ref->SetActive(true);
    }
    world.RunFor(1.4f);
    EXPECT_TRUE(ref);
    world.RunFor(0.2f);
    EXPECT_FALSE(ref);
  }
}
