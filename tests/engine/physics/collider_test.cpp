// The shapes: where each comes to rest, their world bounds, and static triangle meshes.

#include <gtest/gtest.h>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_util.h"

using engine::Bounds;
using engine::GameObject;
using engine::TestWorld;
using engine::Vector3;
using physicstest::ExpectNear;
using physicstest::MakeGround;

namespace {

// A 20 by 20 square at y = 0 made of two triangles that share the diagonal from corner 0 to corner
// 2. Both are wound so that the cross product of their edges points to +Y, the side things fall
// onto; keep that order when changing the indices.
GameObject* MeshFloor(TestWorld& world) {
  GameObject* floor = world.Create("MeshFloor");
  floor->AddComponent<engine::MeshCollider>()->SetMesh(
      {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
  return floor;
}

}  // namespace

// Drops each shape from y = 3 and reads the height of its origin once it has settled, which is the
// distance from the origin to the lowest point. A default capsule therefore rests at 1 when
// standing (half its height) and at 0.5 when lying (its radius), and a unit box scaled by 2 rests
// at 1.
TEST(Colliders, EachShapeRestsOnItsLowestPoint) {
  struct Case {
    const char* name;
    void (*add)(GameObject*);
    bool meshFloor;
    float restHeight;
  };
  const Case cases[] = {
      {"box", [](GameObject* o) { o->AddComponent<engine::BoxCollider>(); }, false, 0.5f},
      {"sphere", [](GameObject* o) { o->AddComponent<engine::SphereCollider>(); }, false, 0.5f},
      {"capsule standing", [](GameObject* o) { o->AddComponent<engine::CapsuleCollider>(); }, false, 1.f},
      {"capsule lying",
       [](GameObject* o) {
         o->AddComponent<engine::CapsuleCollider>()->SetDirection(engine::CapsuleCollider::Axis::X);
       },
       false, 0.5f},
      {"scaled box",
       [](GameObject* o) {
         o->transform()->SetLocalScale(Vector3(2.f));
         o->AddComponent<engine::BoxCollider>();
       },
       false, 1.f},
      {"box on a mesh", [](GameObject* o) { o->AddComponent<engine::BoxCollider>(); }, true, 0.5f},
  };
  for (const Case& c : cases) {
    // A fresh world for each case, so earlier shapes are not in the way of the next drop.
    TestWorld world;
    if (c.meshFloor) {
      MeshFloor(world);
    } else {
      MakeGround(world);
    }
    GameObject* thing = world.Create(c.name);
    thing->transform()->SetPosition({0, 3, 0});
    c.add(thing);
    thing->AddComponent<engine::Rigidbody>();
    world.RunFor(3.f);
    EXPECT_NEAR(thing->transform()->position().y, c.restHeight, 0.03f) << c.name;
  }
}

// Extents are half sizes, measured along the world axes after scale and rotation. No frame runs
// between adding the collider and reading its bounds, so they have to be right straight away.
TEST(Colliders, BoundsAreTheWorldBoxAroundTheShape) {
  struct Case {
    const char* name;
    void (*add)(GameObject*);
    Vector3 center;
    Vector3 extents;
  };
  const Case cases[] = {
      {"scaled box with a centre",
       [](GameObject* o) {
         o->transform()->SetPosition({10, 0, 0});
         o->transform()->SetLocalScale(Vector3(2.f));
         auto* box = o->AddComponent<engine::BoxCollider>();
         box->SetSize({2, 4, 6});
         // The centre is in local space and scales with the object: 10 + 2 * 1 = 12 in x. The half
         // size {1, 2, 3} doubles to {2, 4, 6}.
         box->SetCenter({1, 0, 0});
       },
       {12, 0, 0}, {2, 4, 6}},
      {"box turned a quarter",
       [](GameObject* o) {
         // A quarter turn about y swaps the x and z half sizes, so {1, 2, 3} reads as {3, 2, 1}.
         o->transform()->SetRotation(engine::Euler(0, 90, 0));
         o->AddComponent<engine::BoxCollider>()->SetSize({2, 4, 6});
       },
       {0, 0, 0}, {3, 2, 1}},
      {"scaled sphere",
       [](GameObject* o) {
         o->transform()->SetPosition({0, 5, 0});
         o->transform()->SetLocalScale(Vector3(3.f));
         o->AddComponent<engine::SphereCollider>()->SetRadius(1.f);
       },
       {0, 5, 0}, {3, 3, 3}},
      {"capsule along z",
       [](GameObject* o) {
         auto* capsule = o->AddComponent<engine::CapsuleCollider>();
         // The height includes the round caps, so the half length along z is 1.5, not 1.5 plus the
         // radius.
         capsule->SetHeight(3.f);
         capsule->SetDirection(engine::CapsuleCollider::Axis::Z);
       },
       {0, 0, 0}, {0.5f, 0.5f, 1.5f}},
      {"mesh",
       [](GameObject* o) {
         // The vertices span {0, 0, 0} to {4, 2, 6}, so the centre and the extents are both {2, 1,
         // 3}.
         o->AddComponent<engine::MeshCollider>()->SetMesh({{0, 0, 0}, {4, 0, 0}, {0, 2, 6}},
                                                          {0, 1, 2});
       },
       {2, 1, 3}, {2, 1, 3}},
  };
  for (const Case& c : cases) {
    TestWorld world;
    GameObject* thing = world.Create(c.name);
    c.add(thing);
    // Looked up through the base type, so one line serves every shape in the table.
    const Bounds b = thing->GetComponent<engine::Collider>()->bounds();
    ExpectNear(b.center, c.center, 1e-3f, c.name);
    ExpectNear(b.extents, c.extents, 1e-3f, c.name);
  }
}

TEST(Colliders, BoundsFollowTheBodyAndVanishWhenDisabled) {
  TestWorld world;
  MakeGround(world);
  GameObject* box = physicstest::MakeBox(world, "Box", {0, 3, 0});
  auto* collider = box->GetComponent<engine::BoxCollider>();
  world.RunFor(2.f);
  ExpectNear(collider->bounds().center, {0, 0.5f, 0}, 0.02f);
  EXPECT_NEAR(collider->bounds().extents.y, 0.5f, 0.02f) << "half-height, for a ground probe";
  collider->SetEnabled(false);
  // A disabled collider reports zero extents, so code that uses the half-height must expect 0
  // here.
  EXPECT_EQ(collider->bounds().extents, Vector3(0.f));
}

// There is no other ground in this world. The box starts at y = 1 right above the empty mesh and
// has to fall past it to below -1.
TEST(Colliders, EmptyMeshCollidesWithNothing) {
  TestWorld world;
  world.Create("Empty")->AddComponent<engine::MeshCollider>();
  GameObject* box = physicstest::MakeBox(world, "Box", {0, 1, 0});
  world.RunFor(1.f);
  EXPECT_LT(box->transform()->position().y, -1.f);
}

TEST(Colliders, ShapesFollowScaleAndPlaceChangesAtRunTime) {
  // A static pillar grows, and the roof of a car body rides up inside the body.
  TestWorld world;
  GameObject* pillar = world.Create("Pillar");
  pillar->transform()->SetPosition({0, 0, 0});
  pillar->AddComponent<engine::BoxCollider>();
  GameObject* car = world.Create("Car");
  car->transform()->SetPosition({10, 0, 0});
  // Without gravity the car hangs where it is placed, so its height changes only if something in
  // the test moves it.
  car->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  world.Create("Hull", car->transform())->AddComponent<engine::BoxCollider>();
  GameObject* roof = world.Create("Roof", car->transform());
  roof->transform()->SetLocalPosition({0, 1, 0});
  roof->AddComponent<engine::BoxCollider>();

  // Casts a ray straight down from y = 20 and turns the hit distance into the height of the
  // topmost surface at that x. A miss gives -1, which matches none of the expected heights.
  auto topAt = [](float x) {
    engine::RaycastHit hit;
    return engine::Physics::Raycast({x, 20, 0}, {0, -1, 0}, hit) ? 20.f - hit.distance : -1.f;
  };
  world.Frame();
  world.Frame();
  EXPECT_NEAR(topAt(0), 0.5f, 1e-3f);
  // The ray meets the roof before the hull: the roof's centre at 1 plus its half-height of 0.5.
  EXPECT_NEAR(topAt(10), 1.5f, 1e-3f);

  // Scaling y by 4 makes the pillar's half-height 2 around the same centre, and the roof's top
  // moves to 2.4 + 0.5 = 2.9.
  pillar->transform()->SetLocalScale({1, 4, 1});
  roof->transform()->SetLocalPosition({0, 2.4f, 0});
  world.Frame();
  world.Frame();
  EXPECT_NEAR(topAt(0), 2.f, 1e-3f);
  EXPECT_NEAR(topAt(10), 2.9f, 1e-3f);
  // Moving a child shape within a body must not push the body or shift its origin.
  ExpectNear(car->transform()->position(), {10, 0, 0}, 1e-4f, "the body itself stays put");
}

TEST(Colliders, StaticCollidersFollowTheirAncestorsAndOnlyThem) {
  // Static colliders are synced only when their transform's change count moved: a move of any
  // ancestor must still carry the shape along, and a collider beside it must stay.
  TestWorld world;
  GameObject* gate = world.Create("Gate");
  GameObject* arm = world.Create("Arm", gate->transform());
  GameObject* post = world.Create("Post", arm->transform());
  post->AddComponent<engine::BoxCollider>();
  GameObject* wall = world.Create("Wall");
  wall->transform()->SetPosition({20, 0, 0});
  wall->AddComponent<engine::BoxCollider>();
  // The unit boxes reach only 0.5 to each side, so a ray at x = 0 misses a post that stands at x =
  // 5.
  auto hitsAt = [](float x) { return engine::Physics::Raycast({x, 20, 0}, {0, -1, 0}); };
  world.Frame();
  world.Frame();
  EXPECT_TRUE(hitsAt(0));
  EXPECT_TRUE(hitsAt(20));

  gate->transform()->SetPosition({5, 0, 0});
  world.Frame();
  world.Frame();
  // The old place must be empty as well, or a stale shape could have been left behind there.
  EXPECT_FALSE(hitsAt(0));
  EXPECT_TRUE(hitsAt(5)) << "moved with its grandparent";
  EXPECT_TRUE(hitsAt(20)) << "the wall stays where it was";

  // Now the middle of the chain moves while the gate stays at 5: 5 - 5 puts the post back at x =
  // 0. The post sits at the arm's origin, so the quarter turn changes its rotation but not its
  // place.
  arm->transform()->SetLocalRotation(engine::Euler(0, 0, 90));
  arm->transform()->SetLocalPosition({-5, 0, 0});
  world.Frame();
  world.Frame();
  EXPECT_TRUE(hitsAt(0));
  EXPECT_FALSE(hitsAt(5));
}
