// Trails: points are dropped as the object moves (not while it stands), fade out after the
// trail's time, and a pause in emission (alpha 0) leaves a gap instead of joining two skids.

#include <gtest/gtest.h>

#include "engine/render/trail_renderer.h"
#include "engine/testing/test_world.h"

using engine::TrailRenderer;
using engine::Vector3;

TEST(TrailRenderer, DropsPointsByDistanceAndForgetsThemAfterItsTime) {
  engine::TestWorld world;
  auto* go = world.Create("Wheel");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->minVertexDistance = 0.5f;
  trail->time = 1.f;
  world.Frame();
  EXPECT_EQ(trail->positionCount(), 1);
  world.Frames(10);  // standing still: no new points
  EXPECT_EQ(trail->positionCount(), 1);
  for (int i = 1; i <= 10; ++i) {
    go->transform()->SetPosition({0, 0, 0.25f * i});  // two frames per half unit
    world.Frame();
  }
  EXPECT_EQ(trail->positionCount(), 6);
  world.RunFor(1.1f);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRenderer, ZeroAlphaLeavesAGapAndTheRingKeepsTheNewest) {
  engine::TestWorld world;
  auto* go = world.Create("Wheel");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->minVertexDistance = 0.1f;
  trail->maxPoints = 8;
  trail->Awake();
  float z = 0.f;
  auto step = [&](int n) {
    for (int i = 0; i < n; ++i) {
      z += 1.f;
      go->transform()->SetPosition({0, 0, z});
      world.Frame();
    }
  };
  step(3);
  trail->alpha = 0.f;
  step(2);
  trail->alpha = 0.5f;
  step(3);
  ASSERT_EQ(trail->positionCount(), 6);
  EXPECT_TRUE(trail->point(0).startsStrip);
  EXPECT_FALSE(trail->point(1).startsStrip);
  EXPECT_TRUE(trail->point(3).startsStrip);  // after the gap
  EXPECT_FLOAT_EQ(trail->point(3).alpha, 0.5f);
  EXPECT_FLOAT_EQ(trail->point(3).position.z, 6.f);
  step(10);  // more than the ring holds: the oldest go
  EXPECT_EQ(trail->positionCount(), 8);
  EXPECT_FLOAT_EQ(trail->point(7).position.z, z);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}
