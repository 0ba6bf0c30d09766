// Rigid bodies on real Bullet: falling and resting, forces in every mode, explosions, frozen
// axes, kinematic and gravity switches, centre of mass, transforms written by game code, time
// scale, per-scene gravity and determinism.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "physics_test_util.h"

using engine::ForceMode;
using engine::Physics;
using engine::PhysicsSystem;
using engine::Quaternion;
using engine::Rigidbody;
using engine::RigidbodyConstraints;
using engine::TestWorld;
using engine::Vector3;
using physicstest::Body;
using physicstest::ExpectNear;
using physicstest::MakeBox;
using physicstest::MakeGround;

namespace {

// Runs frames until exactly one more physics step has been taken.
void StepOnce(TestWorld& world) {
  // A frame need not contain a step, so frames are run until the count changes. With a time scale
  // of 0 the count would stay put and the loop would not end.
  const uint64_t before = PhysicsSystem::Current().stepCount();
  while (PhysicsSystem::Current().stepCount() == before) world.Frame();
}

// Without gravity the body's velocity changes only by what the test does to it.
Rigidbody* FloatingBody(TestWorld& world, const Vector3& position, float mass = 1.f) {
  auto* body = MakeBox(world, "Body", position)->GetComponent<Rigidbody>();
  body->SetMass(mass);
  body->SetUseGravity(false);
  return body;
}

}  // namespace

TEST(Rigidbody, BoxFallsAndComesToRestOnThePlane) {
  TestWorld world;
  MakeGround(world);
  auto* box = MakeBox(world, "Box", {0, 3, 0});
  auto* body = box->GetComponent<Rigidbody>();

  world.RunFor(0.3f);
  EXPECT_LT(box->transform()->position().y, 3.f);
  EXPECT_LT(body->velocity().y, -1.f);

  world.RunFor(4.f);
  // The ground's top face is at 0 and the box is 1 high, so its centre comes to rest at 0.5.
  ExpectNear(box->transform()->position(), {0, 0.5f, 0}, 0.02f, "rests on the top face");
  EXPECT_LT(glm::length(body->velocity()), 0.05f);
  EXPECT_LT(engine::Angle(box->transform()->rotation(), engine::QuaternionIdentity()), 1.f);
  EXPECT_TRUE(body->IsSleeping());
}

TEST(Rigidbody, ForceModesChangeVelocityAtTheNextStep) {
  struct Case {
    const char* name;
    ForceMode mode;
    float expected;  // x velocity after one step, for 10 units on a mass of 2
  };
  // A step lasts 0.02 s. Force is divided by the mass and spread over the step: 10 / 2 * 0.02 =
  // 0.1. Acceleration leaves out the mass, giving 0.2. Impulse leaves out the time, giving 5.
  // VelocityChange leaves out both, giving 10.
  const Case cases[] = {
      {"force", ForceMode::Force, 10.f / 2.f * 0.02f},
      {"acceleration", ForceMode::Acceleration, 10.f * 0.02f},
      {"impulse", ForceMode::Impulse, 10.f / 2.f},
      {"velocity change", ForceMode::VelocityChange, 10.f},
  };
  for (const Case& c : cases) {
    TestWorld world;
    auto* body = FloatingBody(world, {0, 5, 0}, 2.f);
    StepOnce(world);
    body->AddForce({10, 0, 0}, c.mode);
    EXPECT_EQ(body->velocity().x, 0.f) << c.name << ": nothing until the step";
    StepOnce(world);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << c.name;
    // A further step without a new call shows that the force was used up. If it were kept, the
    // first case would read 0.2 here.
    StepOnce(world);
    EXPECT_NEAR(body->velocity().x, c.expected, 1e-4f) << c.name << ": applied once";
  }
}

TEST(Rigidbody, AnImpulseAddsToAVelocityWrittenInTheSameStep) {
  // A speed pad: push, then double the speed; the push is not doubled.
  TestWorld world;
  auto* body = FloatingBody(world, {0, 5, 0});
  body->SetVelocity({0, 0, 5});
  StepOnce(world);
  body->AddForce({0, 0, 10}, ForceMode::Impulse);
  // The impulse is still waiting for the step, so velocity() reads 5 and 10 is written. The step
  // then adds 10 / 1, giving 20. Had the push counted at once, the result would be (5 + 10) * 2 =
  // 30.
  body->SetVelocity(body->velocity() * 2.f);
  StepOnce(world);
  EXPECT_NEAR(body->velocity().z, 20.f, 1e-4f);
}

TEST(Rigidbody, DragTakesAShareOfTheSpeedEachStep) {
  TestWorld world;
  auto* body = FloatingBody(world, {0, 5, 0});
  body->SetDrag(5.f);
  body->SetVelocity({10, 0, 0});
  StepOnce(world);
  // The share taken is drag times step, 5 * 0.02 = 0.1, which leaves 9. An exponential decay would
  // leave about 9.048, and the tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(body->velocity().x, 10.f * (1.f - 5.f * 0.02f), 1e-3f);
}

TEST(Rigidbody, ExplosionPushesAwayFromItsCentreAndFadesWithDistance) {
  struct Case {
    Vector3 position;
    float expectedSpeed;  // impulse 100 on mass 1, radius 10, linear fade
  };
  // The fade is 1 - distance / radius: at 3 of 10 it leaves 0.7, so 70. The body at (6, 0, 8) is
  // exactly 10 away, where the fade reaches 0.
  const Case cases[] = {
      {{3, 0, 0}, 100.f * 0.7f},
      {{0, 4, 0}, 100.f * 0.6f},
      {{0, 0, -6}, 100.f * 0.4f},
      {{6, 0, 8}, 0.f},   // on the rim
      {{12, 0, 0}, 0.f},  // outside
  };
  TestWorld world;
  std::vector<Rigidbody*> bodies;
  // All bodies share one world, placed far enough apart that the unit boxes do not touch and
  // disturb each other's speed.
  for (const Case& c : cases) bodies.push_back(FloatingBody(world, c.position));
  StepOnce(world);
  for (Rigidbody* body : bodies) body->AddExplosionForce(100.f, Vector3(0.f), 10.f, 0.f, ForceMode::Impulse);
  StepOnce(world);
  for (size_t i = 0; i < bodies.size(); ++i) {
    const Vector3 v = bodies[i]->velocity();
    EXPECT_NEAR(glm::length(v), cases[i].expectedSpeed, 0.01f) << "body " << i;
    // A body that was not pushed has zero velocity, which has no direction and cannot be
    // normalised.
    if (cases[i].expectedSpeed > 0.f) {
      ExpectNear(glm::normalize(v), glm::normalize(cases[i].position), 1e-3f, "away from centre");
    }
  }
}

TEST(Rigidbody, FrozenRotationAxesStayPutUntilReleased) {
  struct Case {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 spin;
    bool turns;
  };
  const Case cases[] = {
      {"z frozen, spun about z", RigidbodyConstraints::FreezeRotationZ, {0, 0, 5}, false},
      {"z frozen, spun about x", RigidbodyConstraints::FreezeRotationZ, {5, 0, 0}, true},
      {"all frozen", RigidbodyConstraints::FreezeRotation, {3, 4, 5}, false},
      {"released", RigidbodyConstraints::None, {0, 0, 5}, true},
  };
  for (const Case& c : cases) {
    TestWorld world;
    auto* body = FloatingBody(world, {0, 5, 0});
    // The z axis is frozen first in every case, so the last row truly tests a release, and the
    // others test that a new set replaces the old one.
    body->SetConstraints(RigidbodyConstraints::FreezeRotationZ);
    body->SetConstraints(c.constraints);
    StepOnce(world);
    // The spin is set directly whatever the box's inertia. At 5 radians a second, half a second
    // would turn it by about 143 degrees, far beyond the 5 degrees that count as turned.
    body->AddTorque(c.spin, ForceMode::VelocityChange);
    world.RunFor(0.5f);
    const float turned = engine::Angle(body->transform()->rotation(), engine::QuaternionIdentity());
    EXPECT_EQ(turned > 5.f, c.turns) << c.name << ": turned " << turned;
    // This covers FreezeRotation as well, since that includes the z axis. The spin must be exactly
    // zero there, not merely small.
    if (HasAny(c.constraints, RigidbodyConstraints::FreezeRotationZ)) {
      EXPECT_EQ(body->angularVelocity().z, 0.f) << c.name;
    }
  }
}

TEST(Rigidbody, FrozenPositionAxisHoldsAgainstGravity) {
  TestWorld world;
  auto* body = MakeBox(world, "Box", {0, 5, 0})->GetComponent<Rigidbody>();
  body->SetConstraints(RigidbodyConstraints::FreezePositionY);
  world.RunFor(1.f);
  EXPECT_FLOAT_EQ(body->transform()->position().y, 5.f);
  // No WakeUp follows, so lifting the constraint must by itself let a body fall that has hung
  // still for a second.
  body->SetConstraints(RigidbodyConstraints::None);
  world.RunFor(0.5f);
  EXPECT_LT(body->transform()->position().y, 4.f);
}

TEST(Rigidbody, KinematicAndGravitySwitches) {
  struct Case {
    const char* name;
    bool kinematic;
    bool gravity;
    bool falls;
  };
  const Case cases[] = {
      {"dynamic", false, true, true},
      {"no gravity", false, false, false},
      {"kinematic", true, true, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    auto* body = MakeBox(world, "Box", {0, 5, 0})->GetComponent<Rigidbody>();
    body->SetIsKinematic(c.kinematic);
    body->SetUseGravity(c.gravity);
    world.RunFor(0.5f);
    EXPECT_EQ(body->transform()->position().y < 4.f, c.falls) << c.name;
    // Made dynamic with gravity on, every case falls from here.
    body->SetIsKinematic(false);
    // The body may have been still for half a second, so it is woken explicitly after the
    // switches. Its fall is measured from where it is now, because the dynamic case has already
    // dropped.
    body->SetUseGravity(true);
    body->WakeUp();
    const float before = body->transform()->position().y;
    world.RunFor(0.5f);
    EXPECT_LT(body->transform()->position().y, before - 1.f) << c.name << " after the switch";
  }
}

TEST(Rigidbody, SleepingBodyWakesUpOnRequest) {
  TestWorld world;
  MakeGround(world);
  auto* body = MakeBox(world, "Box", {0, 0.5f, 0})->GetComponent<Rigidbody>();
  // The box starts exactly at its resting height, so these 3 s are there for it to fall asleep,
  // which the rest of the test needs.
  world.RunFor(3.f);
  ASSERT_TRUE(body->IsSleeping());
  body->WakeUp();
  EXPECT_FALSE(body->IsSleeping());
  body->AddForce({0, 0, 500}, ForceMode::Impulse);
  world.RunFor(0.1f);
  EXPECT_GT(body->transform()->position().z, 0.5f);
}

TEST(Rigidbody, CentreOfMassIsTheCollidersCentreUntilMoved) {
  TestWorld world;
  auto* car = MakeBox(world, "Car", {0, 5, 0});
  // The car's own box is centred at (0, 1, 0) and the nose at (0, 0, 2). They are the same size
  // and weigh the same, so the common centre is halfway: (0, 0.5, 1).
  car->GetComponent<engine::BoxCollider>()->SetCenter({0, 1, 0});
  auto* nose = world.Create("Nose", car->transform());
  nose->transform()->SetLocalPosition({0, 0, 2});
  nose->AddComponent<engine::BoxCollider>();
  auto* body = car->GetComponent<Rigidbody>();
  body->SetUseGravity(false);
  StepOnce(world);
  ExpectNear(body->centerOfMass(), {0, 0.5f, 1}, 1e-5f, "two equal boxes");
  ExpectNear(body->worldCenterOfMass(), {0, 5.5f, 1}, 1e-5f);

  // The centre is given in the object's own space: 0.5 - 1 = -0.5, which is 4.5 in the world with
  // the car at y = 5. Bullet places a body by its centre of mass, so the shift must be taken out
  // again or the object itself would move.
  body->SetCenterOfMass(body->centerOfMass() + Vector3(0, -1, 0));
  StepOnce(world);
  ExpectNear(body->centerOfMass(), {0, -0.5f, 1}, 1e-5f, "moved down");
  ExpectNear(body->worldCenterOfMass(), {0, 4.5f, 1}, 1e-5f);
  ExpectNear(car->transform()->position(), {0, 5, 0}, 1e-5f, "the object stays where it was");
}

TEST(Rigidbody, LowCentreOfMassKeepsATallBodyUpright) {
  // A tall box tipped by 30 degrees falls over; the same box weighted at its foot rocks back.
  for (bool weighted : {false, true}) {
    TestWorld world;
    MakeGround(world);
    // The post is 2 high and 0.5 wide. With the mass in the middle it balances on its edge at
    // atan(0.25 / 1), about 14 degrees, so at 30 it goes over. Weighted at -0.95, the mass is 0.05
    // above the foot and the balance angle is about 79 degrees, so it comes back.
    auto* post = MakeBox(world, "Post", {0, 1.2f, 0}, Body::Dynamic, {0.5f, 2.f, 0.5f});
    post->transform()->SetRotation(engine::Euler(0, 0, 30));
    if (weighted) post->GetComponent<Rigidbody>()->SetCenterOfMass({0, -0.95f, 0});
    float most = 0.f;
    for (int frame = 0; frame < 180; ++frame) {
      world.Frame();
      // The largest angle over the whole run is kept, as the last one alone would miss a post that
      // tipped too far and then returned.
      most = std::max(most, engine::Angle(post->transform()->rotation(), engine::QuaternionIdentity()));
    }
    if (weighted) {
      EXPECT_LT(most, 35.f) << "never tips further than it started";
    } else {
      EXPECT_GT(most, 80.f) << "lies on its side";
    }
  }
}

TEST(Rigidbody, WithoutItsBodyAColliderStaysAsStaticGround) {
  TestWorld world;
  MakeGround(world);
  auto* base = MakeBox(world, "Base", {0, 3, 0});
  world.RunFor(2.f);
  // Only the Rigidbody is destroyed, not the object, and the frame after it lets the removal take
  // effect before the second box is made.
  engine::Destroy(base->GetComponent<Rigidbody>());
  world.Frame();
  auto* top = MakeBox(world, "Top", {0, 3, 0});
  world.RunFor(2.f);
  // The base rests with its top at 1, so a unit box on it has its centre at 1.5. Had the collider
  // gone with the body, the box would lie at 0.5.
  EXPECT_NEAR(top->transform()->position().y, 1.5f, 0.03f) << "lands on the box";
  EXPECT_NEAR(base->transform()->position().y, 0.5f, 0.02f);
  EXPECT_EQ(base->GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST(Rigidbody, GameCodeMovingADynamicBodyKeepsItsFall) {
  // One body is slid along x by game code every frame; its fall matches an untouched one.
  TestWorld world;
  // The steered box gets no further than x = 3 and the other stands at 10, so they never touch and
  // differ only in the writes.
  auto* steered = MakeBox(world, "Steered", {0, 50, 0});
  auto* free = MakeBox(world, "Free", {10, 50, 0});
  for (int frame = 1; frame <= 60; ++frame) {
    world.Frame();
    // The height is read back and written unchanged, with only x replaced. Such a write must not
    // reset the velocity or the height that physics keeps, or this box would lag behind the free
    // one.
    Vector3 p = steered->transform()->position();
    p.x = 0.05f * frame;
    steered->transform()->SetPosition(p);
  }
  // One more frame runs after the last write, which shows that x stays where game code put it.
  world.Frame();
  EXPECT_FLOAT_EQ(steered->transform()->position().x, 0.05f * 60);
  EXPECT_FLOAT_EQ(steered->transform()->position().y, free->transform()->position().y);
  EXPECT_FLOAT_EQ(steered->GetComponent<Rigidbody>()->velocity().y,
                  free->GetComponent<Rigidbody>()->velocity().y);
}

TEST(Rigidbody, KinematicBodyFollowsItsTransformAndPushes) {
  TestWorld world;
  MakeGround(world);
  // The faces start 1 unit apart, at -1.5 and -0.5, so the pusher meets the crate after about 20
  // frames of 0.05.
  auto* pusher = MakeBox(world, "Pusher", {-2, 0.5f, 0}, Body::Kinematic);
  auto* crate = MakeBox(world, "Crate", {0, 0.5f, 0});
  for (int frame = 0; frame < 90; ++frame) {
    pusher->transform()->SetPosition({-2.f + frame * 0.05f, 0.5f, 0.f});
    world.Frame();
  }
  // The last frame index is 89, so the final write is -2 + 4.45 = 2.45, and physics must leave it
  // exactly there.
  EXPECT_FLOAT_EQ(pusher->transform()->position().x, -2.f + 89 * 0.05f);
  EXPECT_GT(crate->transform()->position().x, 1.5f) << "pushed ahead of the pusher";
}

TEST(Rigidbody, TimeScaleSetsHowFastPhysicsRunsPerRealSecond) {
  // Each call has its own world, which is gone on return, so the step count is handed out through
  // the reference and the position by value.
  auto fall = [](float scale, float realSeconds, uint64_t& steps) {
    TestWorld world;
    auto* box = MakeBox(world, "Box", {0, 100, 0});
    engine::Time::SetTimeScale(scale);
    world.RunFor(realSeconds);
    steps = PhysicsSystem::Current().stepCount();
    return box->transform()->position();
  };
  uint64_t doubleSteps = 0, plainSteps = 0, frozenSteps = 0;
  // Scale 2 for 1 s and scale 1 for 2 s both make 2 s of game time, which is 100 steps of 0.02 s.
  // Since scaling changes the number of steps and not their length, both boxes take the same path.
  const Vector3 doubled = fall(2.f, 1.f, doubleSteps);
  const Vector3 plain = fall(1.f, 2.f, plainSteps);
  const Vector3 frozen = fall(0.f, 1.f, frozenSteps);
  EXPECT_EQ(doubleSteps, 100u);
  EXPECT_EQ(plainSteps, 100u);
  EXPECT_EQ(doubled, plain) << "the same steps, bit for bit";
  EXPECT_EQ(frozenSteps, 0u);
  EXPECT_EQ(frozen, Vector3(0, 100, 0));
}

namespace {

// Holds copies, because the boxes and their world are gone by the time two runs are compared.
struct Snapshot {
  std::vector<Vector3> positions;
  std::vector<Quaternion> rotations;
};

Snapshot TumblingPile() {
  TestWorld world;
  MakeGround(world);
  std::vector<engine::GameObject*> boxes;
  for (int i = 0; i < 24; ++i) {
    // Places and angles come from the index alone, with nothing random, so both runs start alike.
    // The boxes start 1.1 apart in height, from 1 up to 26.3, and overlap sideways, so they land
    // on each other and give many contacts.
    auto* box = MakeBox(world, "Box", {(i % 3) * 0.6f, 1.f + i * 1.1f, (i % 2) * 0.4f});
    box->transform()->SetRotation(engine::Euler(i * 13.f, i * 29.f, i * 7.f));
    boxes.push_back(box);
  }
  world.RunFor(3.f);
  Snapshot s;
  for (auto* box : boxes) {
    s.positions.push_back(box->transform()->position());
    s.rotations.push_back(box->transform()->rotation());
  }
  return s;
}

}  // namespace

TEST(Rigidbody, TheSameSceneSteppedTwiceIsBitIdentical) {
  const Snapshot first = TumblingPile();
  const Snapshot second = TumblingPile();
  ASSERT_EQ(first.positions.size(), second.positions.size());
  for (size_t i = 0; i < first.positions.size(); ++i) {
    // Comparing bytes is stricter than comparing floats: it also tells 0 from -0, so the smallest
    // difference between the runs fails.
    EXPECT_EQ(std::memcmp(&first.positions[i], &second.positions[i], sizeof(Vector3)), 0) << i;
    EXPECT_EQ(std::memcmp(&first.rotations[i], &second.rotations[i], sizeof(Quaternion)), 0) << i;
  }
  // And the pile did tumble: not every box is where it started.
  EXPECT_LT(first.positions.back().y, 20.f);
}

namespace {
// Sets the scene's gravity when it is created, as a car controller does.
class GravitySetter : public engine::Component {
 public:
  // This runs while the new scene is being made, so the gravity of the old scene must be dropped
  // before then, or this value would be lost.
  void Awake() override { Physics::SetGravity({0, -30, 0}); }
};
}  // namespace

TEST(Rigidbody, GravityAndLayerSwitchesBelongToTheScene) {
  TestWorld world;
  using engine::SceneManager;
  SceneManager::Register(1, "Heavy", [](engine::SceneBuild&) {
    engine::GameObject::Create("Car")->AddComponent<GravitySetter>();
    auto* box = engine::GameObject::Create("Box");
    box->transform()->SetPosition({0, 100, 0});
    box->AddComponent<engine::BoxCollider>();
    box->AddComponent<Rigidbody>();
  });
  SceneManager::Register(2, "Plain", [](engine::SceneBuild&) {});

  // Both are set in the starting scene and must be back at their defaults once the empty scene is
  // loaded, as that scene sets neither.
  Physics::SetGravity({0, -5, 0});
  Physics::IgnoreLayerCollision(12, 12);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate(2));
  EXPECT_EQ(Physics::gravity(), PhysicsSystem::DefaultGravity());
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(12, 12));

  ASSERT_TRUE(SceneManager::LoadSceneImmediate(1));
  EXPECT_EQ(Physics::gravity(), Vector3(0, -30, 0)) << "set by the new scene itself";
  world.RunFor(0.5f);
  auto* box = engine::GameObject::Find("Box");
  ASSERT_TRUE(box);
  // Half a second at -30 gives -15. The tolerance of 0.7 leaves room for one step more or less,
  // which is 30 * 0.02 = 0.6.
  EXPECT_NEAR(box->GetComponent<Rigidbody>()->velocity().y, -30.f * 0.5f, 0.7f);

  // Going back to the empty scene checks the same for a gravity set by a component in Awake, not
  // by the test itself.
  ASSERT_TRUE(SceneManager::LoadSceneImmediate(2));
  EXPECT_EQ(Physics::gravity(), PhysicsSystem::DefaultGravity()) << "does not leak onwards";
}
