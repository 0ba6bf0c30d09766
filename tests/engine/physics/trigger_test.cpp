// Trigger and collision hooks on real Bullet: enter, stay and exit for every kind of pair,
// colliders under a body, colliders that go away or change at run time, tags and contact data,
// materials and the layer switch.

#include <gtest/gtest.h>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_util.h"

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::TestWorld;
using engine::Vector3;
using physicstest::Body;
using physicstest::ContactLog;
using physicstest::ExpectNear;
using physicstest::Listen;
using physicstest::MakeBox;
using physicstest::MakeGround;
using Events = std::vector<std::string>;

namespace {

// Slides an object along x by game code, one step per frame.
void Slide(TestWorld& world, GameObject* object, float from, float to, int frames) {
  // The range is inclusive, so an object gets frames + 1 positions and lands exactly on both ends.
  // From -4 to 4 over 80 frames it moves 0.1 units a frame. frames must be above zero, as it is
  // the divisor.
  for (int i = 0; i <= frames; ++i) {
    // Starts from the present position so that y and z survive; only x is overwritten.
    Vector3 p = object->transform()->position();
    p.x = from + (to - from) * static_cast<float>(i) / static_cast<float>(frames);
    object->transform()->SetPosition(p);
    world.Frame();
  }
}

}  // namespace

TEST(Triggers, EnterStayExitForEveryKindOfPair) {
  struct Case {
    const char* name;
    Body gateBody;
    bool moverTrigger;
    Body moverBody;
    bool moverFalls;  // dropped through the gate instead of slid by code
    // Expected on both sides alike: a silent pair must leave both logs empty.
    bool heard;
  };
  // The rows with Body::None on both sides expect silence, even when the object is moved by code.
  // A body on at least one side is enough for events, and kinematic against kinematic counts too.
  const Case cases[] = {
      {"static trigger, kinematic box moved by code", Body::None, false, Body::Kinematic, false, true},
      {"static trigger, dynamic box falling", Body::None, false, Body::Dynamic, true, true},
      {"trigger against trigger, both kinematic", Body::Kinematic, true, Body::Kinematic, false, true},
      {"kinematic trigger, kinematic box", Body::Kinematic, false, Body::Kinematic, false, true},
      {"static trigger, static trigger moved", Body::None, true, Body::None, false, false},
      {"static trigger, static box moved", Body::None, false, Body::None, false, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    GameObject* gate = MakeBox(world, "Gate", {0, 0, 0}, c.gateBody, Vector3(2.f), true);
    // Both start points lie outside the gate. The gate reaches 1 unit from its centre and the
    // mover 0.5, so they overlap while the centres are less than 1.5 apart on the axis of travel.
    // One pass therefore gives one enter and one exit.
    GameObject* mover = MakeBox(world, "Mover", c.moverFalls ? Vector3(0, 4, 0) : Vector3(-4, 0, 0),
                                c.moverBody, Vector3(1.f), c.moverTrigger);
    ContactLog* gateLog = Listen(gate);
    ContactLog* moverLog = Listen(mover);
    if (c.moverFalls) {
      // There is no floor in this world. Falling from 4 to below -1.5 takes a little over a
      // second, so 2 seconds also cover the exit.
      world.RunFor(2.f);
    } else {
      Slide(world, mover, -4.f, 4.f, 80);
      world.RunFor(0.2f);
    }
    // The whole list is compared, so a repeated enter or an exit out of order fails as well. A
    // stay shows up once in events however often it fires; the repeats are counted in stays.
    const Events gateHeard = c.heard ? Events{"enter:Mover", "stay:Mover", "exit:Mover"} : Events{};
    const Events moverHeard = c.heard ? Events{"enter:Gate", "stay:Gate", "exit:Gate"} : Events{};
    EXPECT_EQ(gateLog->events, gateHeard) << c.name;
    EXPECT_EQ(moverLog->events, moverHeard) << c.name;
    if (c.heard) {
      EXPECT_GT(gateLog->stays, 5) << c.name << ": a stay every step inside";
    }
  }
}

TEST(Triggers, ChildCollidersReportToTheirObjectAndToTheBody) {
  TestWorld world;
  GameObject* checkpoint = MakeBox(world, "Checkpoint", {0, 0, 0}, Body::None, Vector3(2.f), true);
  GameObject* car = world.Create("Car");
  car->transform()->SetPosition({-5, 0, 0});
  // Kinematic, so gravity leaves the car alone and Slide decides where it is. The car has no
  // collider of its own; its two children supply them.
  car->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* sensor = world.Create("Sensor", car->transform());
  auto* sensorBox = sensor->AddComponent<BoxCollider>();
  sensorBox->SetIsTrigger(true);
  GameObject* bumper = world.Create("Bumper", car->transform());
  // Both boxes keep their default size, so the offset brings the bumper to the checkpoint ahead of
  // the sensor. The car must get a separate enter for each, not one for the body as a whole.
  bumper->transform()->SetLocalPosition({0.2f, 0, 0});
  bumper->AddComponent<BoxCollider>();
  ContactLog* carLog = Listen(car);
  ContactLog* sensorLog = Listen(sensor);
  ContactLog* bumperLog = Listen(bumper);
  ContactLog* checkpointLog = Listen(checkpoint);

  // Stops at the checkpoint's centre, still inside, which is why no exit is expected in the logs
  // below.
  Slide(world, car, -5.f, 0.f, 30);
  EXPECT_EQ(sensorLog->events, (Events{"enter:Checkpoint", "stay:Checkpoint"}));
  EXPECT_EQ(bumperLog->events, (Events{"enter:Checkpoint", "stay:Checkpoint"}));
  // The body's object hears both of its colliders.
  EXPECT_EQ(std::count(carLog->events.begin(), carLog->events.end(), "enter:Checkpoint"), 2);
  // The checkpoint sees the object that holds the collider, Sensor or Bumper, and not the car.
  // Counting avoids relying on how the two visits interleave.
  EXPECT_EQ(std::count(checkpointLog->events.begin(), checkpointLog->events.end(), "enter:Sensor"), 1);
  EXPECT_EQ(std::count(checkpointLog->events.begin(), checkpointLog->events.end(), "enter:Bumper"), 1);
  // The collider finds its body on the parent, since Sensor has no Rigidbody itself.
  EXPECT_EQ(sensorBox->attachedRigidbody(), car->GetComponent<Rigidbody>());
}

TEST(Triggers, ChildColliderCollisionsReachTheBodyObject) {
  TestWorld world;
  GameObject* ground = MakeGround(world);
  ground->SetTag("Road");
  GameObject* car = world.Create("Car");
  car->transform()->SetPosition({0, 2, 0});
  // The body exists before there is a collider under it, so the chassis box has to join a body
  // that is already there.
  auto* body = car->AddComponent<Rigidbody>();
  GameObject* chassis = world.Create("Chassis", car->transform());
  auto* chassisBox = chassis->AddComponent<BoxCollider>();
  ContactLog* carLog = Listen(car);
  ContactLog* chassisLog = Listen(chassis);
  ContactLog* groundLog = Listen(ground);
  world.RunFor(2.f);

  EXPECT_EQ(carLog->events, (Events{"collide:Ground"}));
  EXPECT_EQ(chassisLog->events, (Events{"collide:Ground"}));
  // Asserted rather than expected, because the next line indexes the list.
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  const engine::Collision& hit = groundLog->collisions[0];
  // One hit names two objects: collider is the child's box that touched, while rigidbody and
  // gameObject() belong to the car above it. Code that compares tags therefore sees the car's tag,
  // not the chassis's.
  EXPECT_EQ(hit.collider, chassisBox);
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.gameObject(), car) << "the body's object, as the tag test wants";
  EXPECT_TRUE(carLog->collisions[0].CompareTag("Road"));
}

TEST(Triggers, CollisionHookCarriesTheOtherSideAndTheContact) {
  TestWorld world;
  GameObject* ground = MakeGround(world);
  ground->SetTag("Ground");
  GameObject* ball = world.Create("Ball");
  ball->SetTag("Ball");
  ball->transform()->SetPosition({0, 3, 0});
  ball->AddComponent<engine::SphereCollider>();
  auto* body = ball->AddComponent<Rigidbody>();
  ContactLog* ballLog = Listen(ball);
  ContactLog* groundLog = Listen(ground);
  world.RunFor(3.f);

  ASSERT_EQ(ballLog->collisions.size(), 1u) << "one enter, however long it rests";
  ASSERT_EQ(groundLog->collisions.size(), 1u);
  const engine::Collision& onBall = ballLog->collisions[0];
  EXPECT_EQ(onBall.collider, ground->GetComponent<Collider>());
  // The ground has no Rigidbody, so the ball is handed null here; a hook has to check before using
  // it.
  EXPECT_EQ(onBall.rigidbody, nullptr);
  EXPECT_TRUE(onBall.CompareTag("Ground"));
  ASSERT_FALSE(onBall.contacts.empty());
  ExpectNear(onBall.contacts[0].normal, {0, 1, 0}, 1e-3f, "from the ground towards the ball");
  // Within one step of travel of the surface.
  EXPECT_NEAR(onBall.contacts[0].point.y, 0.f, 0.15f);
  // Fell 2.5 units: met the ground at about 7 units per second.
  EXPECT_NEAR(onBall.relativeVelocity.y, 7.f, 0.4f);
  // The impulse is seen from the receiver's side: the ground pushes the ball up, so y is positive
  // on the ball.
  EXPECT_GT(onBall.impulse.y, 0.f);

  const engine::Collision& onGround = groundLog->collisions[0];
  EXPECT_EQ(onGround.rigidbody, body);
  EXPECT_TRUE(onGround.CompareTag("Ball"));
  // The normal flips with the listener: it points from the other object towards the one whose hook
  // runs.
  ExpectNear(onGround.contacts[0].normal, {0, -1, 0}, 1e-3f);
  // Relative velocity is the other side's minus the listener's own. The ball falls at -7, so the
  // ground gets -7 - 0 = -7 and the ball got 0 - (-7) = 7.
  EXPECT_NEAR(onGround.relativeVelocity.y, -7.f, 0.4f);
}

TEST(Triggers, ExitsWhenTheColliderGoesAway) {
  enum class Action { Disable, Destroy, DestroyImmediate, Deactivate };
  struct Case {
    const char* name;
    Action action;
    bool moverHearsExit;  // the mover's other components, while they still run
  };
  const Case cases[] = {
      {"collider disabled", Action::Disable, true},
      {"collider destroyed", Action::Destroy, true},
      {"collider destroyed at once", Action::DestroyImmediate, true},
      {"object deactivated", Action::Deactivate, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    GameObject* gate = MakeBox(world, "Gate", {0, 0, 0}, Body::None, Vector3(3.f), true);
    // Placed inside the gate from the start, so the enter comes from the overlap alone, without
    // any movement.
    GameObject* mover = MakeBox(world, "Mover", {0, 0, 0}, Body::Kinematic);
    ContactLog* gateLog = Listen(gate);
    ContactLog* moverLog = Listen(mover);
    world.RunFor(0.2f);
    // Pins the state before the change, so the exit checked later can only come from the action
    // under test.
    ASSERT_EQ(gateLog->events, (Events{"enter:Mover", "stay:Mover"})) << c.name;

    auto* collider = mover->GetComponent<BoxCollider>();
    switch (c.action) {
      case Action::Disable: collider->SetEnabled(false); break;
      case Action::Destroy: engine::Destroy(collider); break;
      case Action::DestroyImmediate: engine::DestroyImmediate(collider); break;
      case Action::Deactivate: mover->SetActive(false); break;
    }
    world.Frame();
    world.RunFor(0.2f);
    EXPECT_EQ(gateLog->events, (Events{"enter:Mover", "stay:Mover", "exit:Mover"})) << c.name;
    // The mover's log sits on the mover itself. Removing or disabling the collider leaves that log
    // running, so it hears the exit; deactivating the whole object silences it, while the gate
    // still hears.
    EXPECT_EQ(moverLog->events.back() == "exit:Gate", c.moverHearsExit) << c.name;
  }
}

TEST(Triggers, ReEnabledColliderEntersAgain) {
  TestWorld world;
  GameObject* gate = MakeBox(world, "Gate", {0, 0, 0}, Body::None, Vector3(3.f), true);
  GameObject* mover = MakeBox(world, "Mover", {0, 0, 0}, Body::Kinematic);
  ContactLog* gateLog = Listen(gate);
  world.RunFor(0.1f);
  // The log is on the gate, which stays active throughout, so it records both visits.
  mover->SetActive(false);
  world.RunFor(0.1f);
  mover->SetActive(true);
  world.RunFor(0.1f);
  // Deactivating must end the pair fully, or the second enter would be missing. The second stay
  // shows that a stay is recorded once per visit, not once per log.
  EXPECT_EQ(gateLog->events,
            (Events{"enter:Mover", "stay:Mover", "exit:Mover", "enter:Mover", "stay:Mover"}));
}

TEST(Triggers, CollidersSwitchedAtRunTime) {
  enum class Change { BecomeTrigger, BecomeSolid, Disable };
  struct Case {
    const char* name;
    bool floorStartsTrigger;
    Change change;
    // From 3 units up the box needs about 0.7 seconds to fall the 2.5 units to the floor. A change
    // at 0.1 comes while it is in the air, one at 2 after it has landed.
    float changeAt;   // seconds after the box is dropped from 3 units up
    bool boxRests;
  };
  const Case cases[] = {
      {"solid floor turned trigger under a resting box", false, Change::BecomeTrigger, 2.f, false},
      {"trigger floor turned solid before the box arrives", true, Change::BecomeSolid, 0.1f, true},
      {"solid floor disabled under a resting box", false, Change::Disable, 2.f, false},
  };
  for (const Case& c : cases) {
    TestWorld world;
    GameObject* floor = MakeGround(world, 0.f, Vector3(20.f, 1.f, 20.f));
    auto* floorBox = floor->GetComponent<BoxCollider>();
    // Set before the first step, so the box never meets the floor in the wrong state.
    floorBox->SetIsTrigger(c.floorStartsTrigger);
    GameObject* box = MakeBox(world, "Box", {0, 3, 0});
    world.RunFor(c.changeAt);
    switch (c.change) {
      // Bullet lets resting bodies fall asleep, and a sleeping box would hang at 0.5 with nothing
      // under it. Changing or disabling the floor has to get the box moving again.
      case Change::BecomeTrigger: floorBox->SetIsTrigger(true); break;
      case Change::BecomeSolid: floorBox->SetIsTrigger(false); break;
      case Change::Disable: floorBox->SetEnabled(false); break;
    }
    world.RunFor(2.f);
    const float y = box->transform()->position().y;
    if (c.boxRests) {
      EXPECT_NEAR(y, 0.5f, 0.02f) << c.name;
    } else {
      // Two seconds of free fall cover nearly 20 units, so -5 leaves a wide margin for a late
      // start.
      EXPECT_LT(y, -5.f) << c.name;
    }
  }
}

namespace {
// What the pick-up car does when it runs into traffic: the other car stops being a sensor and
// becomes a falling body.
class Crasher : public engine::Component {
 public:
  int hits = 0;
  // Runs while the overlap is being reported, so the collider and body change in the middle of
  // event delivery. The collider it meets must have a Rigidbody, as Traffic does.
  void OnTriggerEnter(Collider* other) override {
    ++hits;
    other->SetIsTrigger(false);
    Rigidbody* body = other->attachedRigidbody();
    // Gravity does not move a kinematic body, so it has to turn dynamic before the gravity setting
    // has an effect.
    body->SetIsKinematic(false);
    body->SetUseGravity(true);
    // A sleeping body is not simulated, so without this it could stay in the air.
    body->WakeUp();
  }
};
}  // namespace

TEST(Triggers, ASensorCarTurnsTheCarItHitsIntoAFallingBodyOnce) {
  TestWorld world;
  GameObject* player = MakeBox(world, "Player", {-5, 1, 0}, Body::Kinematic, Vector3(1.f), true);
  auto* crasher = player->AddComponent<Crasher>();
  GameObject* traffic = MakeBox(world, "Traffic", {0, 1, 0}, Body::Kinematic, Vector3(1.f), true);
  // The boxes touch when the player's centre reaches -1. It goes on to -0.2 and stays there, so
  // the overlap lasts while the other car changes from trigger to solid, and that must not count
  // as a new enter.
  Slide(world, player, -5.f, -0.2f, 30);
  world.RunFor(1.f);
  EXPECT_EQ(crasher->hits, 1) << "the overlap stays one trigger overlap";
  // Nothing holds the car up: there is no ground, and the player is still a trigger.
  EXPECT_LT(traffic->transform()->position().y, -2.f) << "falls under gravity";
  EXPECT_FALSE(traffic->GetComponent<BoxCollider>()->isTrigger());
}

TEST(Triggers, MaterialsSetBounceAndGrip) {
  struct Case {
    const char* name;
    // Friction comes first, then bounciness.
    engine::PhysicsMaterial material;  // on both the ground and the ball
    bool bounces;
  };
  const Case cases[] = {
      {"dead", {0.6f, 0.f}, false},
      {"bouncy", {0.6f, 0.9f}, true},
  };
  for (const Case& c : cases) {
    TestWorld world;
    MakeGround(world)->GetComponent<Collider>()->SetMaterial(c.material);
    GameObject* ball = world.Create("Ball");
    ball->transform()->SetPosition({0, 3, 0});
    ball->AddComponent<engine::SphereCollider>()->SetMaterial(c.material);
    ball->AddComponent<Rigidbody>();
    // lowest starts above the drop height so that the first frame replaces it.
    float lowest = 10.f, highestAfter = 0.f;
    for (int frame = 0; frame < 120; ++frame) {
      world.Frame();
      const float y = ball->transform()->position().y;
      if (y < lowest) lowest = y;
      // Heights count only once the ball has been near the ground, where its centre rests at 0.5.
      // Otherwise the starting height of 3 would pass as a bounce.
      if (lowest < 0.6f) highestAfter = std::max(highestAfter, y);
    }
    // A fall of 2.5 units has to return at least 1 to pass 1.5, which takes a rebound speed of
    // about 0.63 of the impact speed.
    EXPECT_EQ(highestAfter > 1.5f, c.bounces) << c.name << ": rose to " << highestAfter;
  }
  for (float friction : {0.f, 1.f}) {
    TestWorld world;
    MakeGround(world)->GetComponent<Collider>()->SetMaterial({friction, 0.f});
    GameObject* crate = MakeBox(world, "Crate", {0, 0.5f, 0});
    crate->GetComponent<Collider>()->SetMaterial({friction, 0.f});
    crate->GetComponent<Rigidbody>()->SetVelocity({10, 0, 0});
    // Without friction, 10 units per second carry the crate about 10 units. With friction 1 it
    // slows by about 9.8 a second and stops after roughly 100 / 19.6 = 5.1, so 9 and 6 separate
    // the two.
    world.RunFor(1.f);
    const float x = crate->transform()->position().x;
    if (friction == 0.f) {
      EXPECT_GT(x, 9.f) << "slides on";
    } else {
      EXPECT_LT(x, 6.f) << "grips";
    }
  }
}

TEST(Triggers, LayerSwitchLetsTwoLayersPassThrough) {
  const int actors = engine::LayerMask::NameToLayer("Actors");
  // A missing layer name has to stop the test here, before the number is used as a layer.
  ASSERT_GE(actors, 0);
  for (bool ignored : {false, true}) {
    TestWorld world;
    MakeGround(world);
    GameObject* below = MakeBox(world, "Below", {0, 0.5f, 0});
    GameObject* above = MakeBox(world, "Above", {0, 3, 0});
    // The gate dips into the ground, but neither has a body, so the ground never appears in its
    // log. The mover waits at z 5, clear of the gate and the falling boxes.
    GameObject* gate = MakeBox(world, "Gate", {5, 0, 0}, Body::None, Vector3(2.f), true);
    GameObject* mover = MakeBox(world, "Mover", {0, 0, 5}, Body::Kinematic);
    // The ground is left on its own layer, so it still carries the boxes when Actors ignores
    // itself.
    for (GameObject* o : {below, above, gate, mover}) o->SetLayer(actors);
    // Set in both rounds, so the first does not depend on what the switch was before.
    Physics::IgnoreLayerCollision(actors, actors, ignored);
    ContactLog* aboveLog = Listen(above);
    ContactLog* gateLog = Listen(gate);
    world.RunFor(2.f);
    // Moved straight into the gate after the boxes have settled, so a single enter is due if the
    // layers touch.
    mover->transform()->SetPosition({5, 0, 0});
    world.RunFor(0.2f);

    const float y = above->transform()->position().y;
    if (ignored) {
      EXPECT_NEAR(y, 0.5f, 0.05f) << "fell through onto the ground";
      EXPECT_EQ(aboveLog->events, (Events{"collide:Ground"}));
      EXPECT_TRUE(gateLog->events.empty()) << "triggers stay silent too";
    } else {
      EXPECT_NEAR(y, 1.5f, 0.05f) << "stacked";
      EXPECT_EQ(aboveLog->events, (Events{"collide:Below"}));
      EXPECT_EQ(gateLog->events, (Events{"enter:Mover", "stay:Mover"}));
    }
  }
}

TEST(Triggers, SwitchingALayerPairBackOnSeparatesOverlappingBodies) {
  TestWorld world;
  const int actors = engine::LayerMask::NameToLayer("Actors");
  MakeGround(world);
  GameObject* below = MakeBox(world, "Below", {0, 0.5f, 0});
  // The boxes overlap by 0.8 from the start, so the pair has to be ignored before the first step
  // or they would be pushed apart at once.
  GameObject* above = MakeBox(world, "Above", {0, 0.7f, 0});
  below->SetLayer(actors);
  above->SetLayer(actors);
  Physics::IgnoreLayerCollision(actors, actors);
  world.RunFor(0.5f);
  EXPECT_NEAR(above->transform()->position().y, 0.5f, 0.05f) << "sank into the other box";
  // Both boxes now lie at rest in the same place. The pair has to be picked up again although
  // neither box moves into the other.
  Physics::IgnoreLayerCollision(actors, actors, false);
  world.RunFor(1.f);
  // Measures the full distance, since boxes in the same place may be pushed apart in any
  // direction. Unit boxes side by side are 1 apart.
  const Vector3 gap = above->transform()->position() - below->transform()->position();
  EXPECT_GT(glm::length(gap), 0.9f) << "pushed apart once they touch again";
}
