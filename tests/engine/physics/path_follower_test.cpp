// The path follower of the pick-up run: Position as a share of the length, Speed, play, pause,
// stop, the end event, and a path that moves or goes away.

#include <gtest/gtest.h>

#include "engine/physics/follow_path.h"
#include "engine/physics/path_follower.h"
#include "physics_test_util.h"

using engine::FollowPath;
using engine::GameObject;
using engine::PathFollower;
using engine::TestWorld;
using engine::Vector3;
using physicstest::ExpectNear;

namespace {

// An L: 10 units along +z, then 10 along +x; 20 long.
FollowPath* MakePath(TestWorld& world) {
  // No transform is set, so the points are given in the path's own space. The corner at (0, 0, 10)
  // lies at a share of 0.5, with a leg of 10 on each side.
  auto* path = world.Create("Path")->AddComponent<FollowPath>();
  path->SetPoints({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}});
  return path;
}

// Play is not called here, so each test relies on a new follower already playing. On the path of
// 20, a speed of 5 moves the share by 0.25 a second.
PathFollower* MakeFollower(TestWorld& world, FollowPath* path, float speed) {
  auto* follower = world.Create("Car")->AddComponent<PathFollower>();
  follower->SetPath(path);
  follower->SetSpeed(speed);
  return follower;
}

}  // namespace

TEST(PathFollower, MovesAtItsSpeedFacingTheWayItGoes) {
  TestWorld world;
  FollowPath* path = MakePath(world);
  PathFollower* follower = MakeFollower(world, path, 5.f);
  EXPECT_FLOAT_EQ(follower->pathLength(), 20.f);
  EXPECT_TRUE(follower->isPlaying()) << "plays from creation";

  struct Stop {
    float seconds;  // since the start
    float position;
    Vector3 at;
    Vector3 facing;
  };
  // At 5 units a second, 1 s covers 5 of 20 units, half the first leg. 3 s covers 15: the whole
  // first leg and 5 along +x.
  const Stop stops[] = {
      {1.f, 0.25f, {0, 0, 5}, {0, 0, 1}},
      {3.f, 0.75f, {5, 0, 10}, {1, 0, 0}},
  };
  float elapsed = 0.f;
  for (const Stop& s : stops) {
    // The times count from the start, so only the difference is run: 1 s, then 2 s more.
    world.RunFor(s.seconds - elapsed);
    elapsed = s.seconds;
    EXPECT_NEAR(follower->position(), s.position, 0.01f) << s.seconds;
    // A distance of 0.2 is the 0.01 allowed on the share times the length of 20.
    ExpectNear(follower->transform()->position(), s.at, 0.2f, "on the path");
    ExpectNear(follower->transform()->forward(), s.facing, 1e-4f, "along the tangent");
  }
}

TEST(PathFollower, EndReachedIsRaisedOnceAndTheFollowerHoldsThere) {
  TestWorld world;
  PathFollower* follower = MakeFollower(world, MakePath(world), 10.f);
  int ends = 0;
  // The 20 units take 2 s, so the run of 3 s leaves a second at the end in which a repeated event
  // would be counted.
  const int id = follower->onEndReached.AddListener([&] { ++ends; });
  world.RunFor(3.f);
  EXPECT_EQ(ends, 1);
  EXPECT_FLOAT_EQ(follower->position(), 1.f);
  ExpectNear(follower->transform()->position(), {10, 0, 10}, 1e-4f);
  EXPECT_TRUE(follower->isPlaying());

  follower->SetPosition(0.5f);  // moved back, it may arrive again
  world.RunFor(2.f);
  EXPECT_EQ(ends, 2);
  follower->onEndReached.RemoveListener(id);
  // The last tenth is 2 units, or 0.2 s, so the end is reached again well inside the second and
  // only the removal keeps the count at 2.
  follower->SetPosition(0.9f);
  world.RunFor(1.f);
  EXPECT_EQ(ends, 2) << "removed";
}

TEST(PathFollower, AListenerMayDestroyTheFollowersObject) {
  TestWorld world;
  PathFollower* follower = MakeFollower(world, MakePath(world), 20.f);
  // Taken before the run, because the raw follower pointer is no use once its object is destroyed.
  // The end comes after 1 s of the 1.5 s.
  engine::Ref<GameObject> car = follower->gameObject();
  follower->onEndReached.AddListener([&] {
    follower->Pause();
    engine::Destroy(car.get());
  });
  world.RunFor(1.5f);
  EXPECT_FALSE(car);
}

TEST(PathFollower, PauseAndStopKeepThePositionWhichCanBeWritten) {
  struct Case {
    const char* name;
    // A member pointer lets Pause and Stop go through exactly the same steps.
    void (PathFollower::*halt)();
  };
  const Case cases[] = {{"pause", &PathFollower::Pause}, {"stop", &PathFollower::Stop}};
  for (const Case& c : cases) {
    TestWorld world;
    PathFollower* follower = MakeFollower(world, MakePath(world), 5.f);
    world.RunFor(2.f);
    (follower->*c.halt)();
    const float held = follower->position();
    EXPECT_NEAR(held, 0.5f, 0.01f) << c.name;
    world.RunFor(1.f);
    EXPECT_FLOAT_EQ(follower->position(), held) << c.name << ": still";
    EXPECT_FALSE(follower->isPlaying()) << c.name;

    // Put back behind, as the rival is after a knock-out, then on its way again.
    follower->SetPosition(held - 0.25f);
    // No frame has run since SetPosition, so even a halted follower must move its transform at
    // once: a share of about 0.25 is 5 units along +z.
    ExpectNear(follower->transform()->position(), {0, 0, 5}, 1e-3f, c.name);
    follower->Play();
    world.RunFor(1.f);
    EXPECT_NEAR(follower->position(), held, 0.01f) << c.name;
  }
}

TEST(PathFollower, FollowsAMovedPathAndStandsStillWithout) {
  TestWorld world;
  FollowPath* path = MakePath(world);
  path->transform()->SetPosition({100, 0, 0});
  PathFollower* follower = MakeFollower(world, path, 5.f);
  world.RunFor(1.f);
  ExpectNear(follower->transform()->position(), {100, 0, 5}, 0.2f, "in the path's space");

  follower->SetPath(nullptr);
  // Read after the path is taken away, then compared with zero tolerance, so clearing the path may
  // not cause even a slight drift.
  const Vector3 left = follower->transform()->position();
  world.RunFor(1.f);
  ExpectNear(follower->transform()->position(), left, 0.f, "no path, no motion");
  EXPECT_EQ(follower->pathLength(), 0.f);
}

TEST(PathFollower, NegativeSpeedRunsBackToTheStartWithoutAnEvent) {
  TestWorld world;
  PathFollower* follower = MakeFollower(world, MakePath(world), -10.f);
  int ends = 0;
  follower->onEndReached.AddListener([&] { ++ends; });
  follower->SetPosition(0.5f);
  world.RunFor(2.f);
  // Half the path is 10 units and takes 1 s; for the other second the share must hold at exactly 0
  // and not go below it.
  EXPECT_EQ(follower->position(), 0.f);
  EXPECT_EQ(ends, 0);
  ExpectNear(follower->transform()->forward(), {0, 0, 1}, 1e-4f, "still faces along the path");
}
