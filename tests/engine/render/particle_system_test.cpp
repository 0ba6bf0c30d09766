// CPU particles: bursts and rates emit what they should, particles die at their lifetime,
// scaled time stops them while real time does not, and Simulate drives a system (and its
// children) by hand the way a paused screen's effects need.

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/testing/test_world.h"
#include "engine/time/time.h"

using engine::ParticleSystem;

namespace {
ParticleSystem* Make(engine::TestWorld& world, const char* name = "Fx", engine::Transform* parent = nullptr) {
  auto* ps = world.Create(name, parent)->AddComponent<ParticleSystem>();
  ps->startLifetime = {1.f, 1.f};
  ps->duration = 2.f;
  return ps;
}
}  // namespace

TEST(ParticleSystem, BurstsAndRatesEmitThenParticlesDieAtTheirLifetime) {
  struct Case {
    const char* name;
    std::vector<ParticleSystem::Burst> bursts;
    float rate;
    float at;
    int expected;
  };
  const Case cases[] = {
      {"burst at start", {{0.f, 12}}, 0.f, 0.5f, 12},
      {"two bursts", {{0.f, 5}, {0.5f, 7}}, 0.f, 0.75f, 12},
      {"burst not yet due", {{1.5f, 9}}, 0.f, 1.f, 0},
      {"rate", {}, 20.f, 0.5f, 10},
      {"first burst dead, second alive", {{0.f, 4}, {1.2f, 6}}, 0.f, 1.5f, 6},
  };
  for (const Case& c : cases) {
    engine::TestWorld world;
    ParticleSystem* ps = Make(world);
    ps->bursts = c.bursts;
    ps->rateOverTime = c.rate;
    world.RunFor(c.at);
    EXPECT_NEAR(ps->particleCount(), c.expected, c.rate > 0 ? 1 : 0) << c.name;
  }
}

TEST(ParticleSystem, AOneShotStopsPlayingWhenItsLastParticleDies) {
  engine::TestWorld world;
  ParticleSystem* ps = Make(world);
  ps->bursts = {{0.f, 8}};
  world.RunFor(0.5f);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting() && ps->time() > ps->duration);
  world.RunFor(2.f);  // past the duration and every lifetime
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  ps->Play();  // again: the burst fires anew
  world.Frame();
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST(ParticleSystem, ScaledTimeFreezesItUnscaledTimeDoesNot) {
  engine::TestWorld world;
  ParticleSystem* scaled = Make(world, "Scaled");
  ParticleSystem* real = Make(world, "Real");
  real->useUnscaledTime = true;
  for (ParticleSystem* ps : {scaled, real}) {
    ps->bursts = {{0.f, 3}, {0.5f, 4}};
    ps->startLifetime = {0.8f, 0.8f};
  }
  world.Frame();
  engine::Time::SetTimeScale(0.f);
  world.RunFor(1.f);
  EXPECT_EQ(scaled->particleCount(), 3);  // frozen: no second burst, nobody dies
  EXPECT_EQ(real->particleCount(), 4);    // the first three died, the second burst came
  engine::Time::SetTimeScale(1.f);
}

TEST(ParticleSystem, SimulateAdvancesWithChildrenWithoutRestartAndPauses) {
  engine::TestWorld world;
  ParticleSystem* parent = Make(world, "Parent");
  ParticleSystem* child = Make(world, "Child", parent->transform());
  parent->bursts = {{0.f, 2}, {0.5f, 2}};
  child->bursts = {{0.f, 1}, {0.5f, 5}};
  world.Frame();  // both play on awake and fire their first bursts
  ASSERT_EQ(parent->particleCount(), 2);
  ASSERT_EQ(child->particleCount(), 1);
  engine::Time::SetTimeScale(0.f);
  // Driven by hand, as an effect over a frozen game is: six steps of 0.1 s.
  for (int i = 0; i < 6; ++i) {
    parent->Simulate(0.1f, true, false);
    world.Frame();
  }
  EXPECT_EQ(parent->particleCount(), 4);
  EXPECT_EQ(child->particleCount(), 6);
  EXPECT_TRUE(parent->isPaused());
  EXPECT_TRUE(child->isPaused());
  EXPECT_NEAR(parent->time(), 1.f / 60.f + 0.6f, 1e-3f);  // the first frame, then only the steps
  // Without children only the parent moves; a restart starts over from nothing.
  parent->Simulate(0.6f, false, false);
  EXPECT_EQ(parent->particleCount(), 2);  // the first burst's pair died at 1 s
  EXPECT_EQ(child->particleCount(), 6);
  parent->Simulate(0.05f, true, true);
  EXPECT_EQ(parent->particleCount(), 2);
  EXPECT_EQ(child->particleCount(), 1);
  engine::Time::SetTimeScale(1.f);
}

TEST(ParticleSystem, StopEndsEmissionAndClearRemovesParticles) {
  engine::TestWorld world;
  ParticleSystem* ps = Make(world);
  ps->looping = true;
  ps->rateOverTime = 30.f;
  world.RunFor(0.5f);
  const int before = ps->particleCount();
  EXPECT_GT(before, 10);
  ps->Stop();
  world.RunFor(0.3f);
  EXPECT_LE(ps->particleCount(), before);
  EXPECT_FALSE(ps->isEmitting());
  ps->Stop(true, true);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
  // Particles are capped.
  ps->maxParticles = 5;
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST(ParticleSystem, GravityPullsWorldSpaceParticlesDown) {
  engine::TestWorld world;
  ParticleSystem* ps = Make(world);
  ps->transform()->SetPosition({3, 10, 0});
  ps->startSpeed = {0.f, 0.f};
  ps->radius = 0.f;
  ps->gravity = 10.f;
  ps->bursts = {{0.f, 1}};
  world.RunFor(0.5f);
  ASSERT_EQ(ps->particleCount(), 1);
  const auto& p = ps->particles()[0];
  EXPECT_NEAR(p.position.x, 3.f, 1e-4f);
  EXPECT_NEAR(p.position.y, 10.f - 0.5f * 10.f * 0.25f, 0.2f);  // s = g t^2 / 2 (stepwise)
  // Moving the emitter leaves world-space particles where they are.
  ps->transform()->SetPosition({-20, 0, 0});
  world.Frame();
  EXPECT_NEAR(ps->particles()[0].position.x, 3.f, 1e-4f);
}
