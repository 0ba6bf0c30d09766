// Ray casts and sphere overlaps against layer masks, triggers in queries, and the parts of a
// body that a query reports.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_test_util.h"

using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::TestWorld;
using engine::Vector3;
using physicstest::Body;
using physicstest::ExpectNear;
using physicstest::MakeBox;

namespace {

// The slab is 1 thick and centred on z, so a ray along +z from the origin meets its face at z -
// 0.5.
GameObject* Slab(TestWorld& world, const char* name, float z, int layer, Body body = Body::None,
                 bool trigger = false) {
  GameObject* slab = MakeBox(world, name, {0, 0, z}, body, Vector3(4.f, 4.f, 1.f), trigger);
  slab->SetLayer(layer);
  // With Body::None there is no Rigidbody to find. A dynamic slab loses its gravity so that it
  // stays in the ray's way.
  if (Rigidbody* rb = slab->GetComponent<Rigidbody>()) rb->SetUseGravity(false);
  return slab;
}

// Sorting makes the comparison independent of the order in which the query returns its colliders,
// so expected lists must be written in alphabetical order.
std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
  std::vector<std::string> names;
  for (auto* c : colliders) names.push_back(c->gameObject()->name());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(Raycast, SeesOnlyTheMaskedLayers) {
  TestWorld world;
  // The slabs stand one behind another on the same ray, so each case shows both which layers are
  // let through and that the nearest one left is reported.
  Slab(world, "Hidden", 1.f, Physics::kIgnoreRaycastLayer);
  Slab(world, "Sensor", 2.f, LayerMask::kDefault, Body::None, true);
  Slab(world, "Wall", 5.f, LayerMask::kDefault);
  Slab(world, "Floor", 10.f, LayerMask::NameToLayer("Ground"));
  GameObject* piece = Slab(world, "Piece", 15.f, LayerMask::NameToLayer("MatchObject"), Body::Dynamic);

  struct Case {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    const char* hit;  // nullptr: no hit
    float distance;
  };
  const auto all = QueryTriggerInteraction::UseGlobal;
  // Each distance is the slab's z less half its thickness: 2 - 0.5 = 1.5 for Sensor. The mask 2048
  // is 1 << 11, so that row needs MatchObject to be layer 11. In the last row the limit of 9 ends
  // short of the Floor's face at 9.5.
  const Case cases[] = {
      {"default layers, triggers seen", Physics::kDefaultRaycastLayers, all, 100.f, "Sensor", 1.5f},
      {"default layers, triggers ignored", Physics::kDefaultRaycastLayers,
       QueryTriggerInteraction::Ignore, 100.f, "Wall", 4.5f},
      {"Ground only", LayerMask::GetMask("Ground"), all, 100.f, "Floor", 9.5f},
      {"match objects by number", 2048, all, 10000.f, "Piece", 14.5f},
      {"every layer", Physics::kAllLayers, all, 100.f, "Hidden", 0.5f},
      {"no layer", 0, all, 100.f, nullptr, 0.f},
      {"too short", LayerMask::GetMask("Ground"), all, 9.f, nullptr, 0.f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    // A wrong answer ends the test here, and an expected miss goes on to the next case, so the hit
    // is read only when there is one.
    ASSERT_EQ(found, c.hit != nullptr) << c.name;
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.hit) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
    ExpectNear(hit.point, {0, 0, c.distance}, 1e-3f, c.name);
    // The normal points out of the face that was hit, back towards the ray's origin.
    ExpectNear(hit.normal, {0, 0, -1}, 1e-4f, c.name);
  }
  RaycastHit hit;
  // The direction has length 5 here, so a ray need not be given a unit vector. Piece is the slab
  // with a body, which the hit must name along with its transform.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 5}, hit, 100.f, 2048));
  EXPECT_EQ(hit.rigidbody, piece->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, piece->transform());
}

TEST(Raycast, SkipsTheColliderItStartsIn) {
  TestWorld world;
  Slab(world, "Wall", 5.f, LayerMask::kDefault);
  Slab(world, "Far", 10.f, LayerMask::kDefault);
  RaycastHit hit;
  // The ray starts at the centre of Wall, which must not count as a hit. The face of Far is at
  // 9.5, and 9.5 - 5 gives the 4.5 expected below.
  ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name(), "Far");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0})) << "no direction, no hit";
}

TEST(Raycast, ReportsThePartOfABodyThatWasHit) {
  // A car body with its roof on another layer, the ground probe's way.
  TestWorld world;
  // The body sits on the parent while both colliders sit on children, so collider and body belong
  // to different objects in each hit.
  GameObject* car = world.Create("Car");
  car->transform()->SetPosition({0, 0, 0});
  auto* body = car->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  GameObject* hull = world.Create("Hull", car->transform());
  hull->AddComponent<engine::BoxCollider>();
  GameObject* roof = world.Create("Roof", car->transform());
  roof->transform()->SetLocalPosition({0, 1, 0});
  roof->SetLayer(LayerMask::NameToLayer("Ground"));
  roof->AddComponent<engine::BoxCollider>();

  RaycastHit hit;
  // The roof is a unit box centred at y = 1, so its top is at 1.5 and the ray from 10 travels 8.5.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 50.f, LayerMask::GetMask("Ground")));
  EXPECT_EQ(hit.collider->gameObject(), roof);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  // The ray now passes through the roof to the hull's top at 0.5, hence 9.5. The hull was never
  // given a layer, so it answers to Default.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 50.f, LayerMask::GetMask("Default")));
  EXPECT_EQ(hit.collider->gameObject(), hull) << "the roof above is on another layer";
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // The collider names the child that was hit, but rigidbody and transform name the parent that
  // carries the body.
  EXPECT_EQ(hit.rigidbody, body);
  EXPECT_EQ(hit.transform, car->transform());
}

TEST(Raycast, TakesAnyRayWithAnOriginAndADirection) {
  // A type local to this test, which the engine cannot know: Raycast has to accept it by its
  // origin and direction members alone.
  struct PickRay {
    Vector3 origin;
    Vector3 direction;
  };
  TestWorld world;
  Slab(world, "Wall", 5.f, LayerMask::kDefault);
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(PickRay{{0, 0, 0}, {0, 0, 1}}, hit, 10000.f));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST(OverlapSphere, FindsCollidersTouchingOrInsideOnTheMaskedLayers) {
  TestWorld world;
  MakeBox(world, "Inside", {2, 0, 0}, Body::None);
  GameObject* touching = world.Create("Touching");
  // The centre is outside the query's radius of 5, but the sphere reaches in to x = 4.5, so
  // touching is enough to be found.
  touching->transform()->SetPosition({5.5f, 0, 0});
  touching->AddComponent<engine::SphereCollider>()->SetRadius(1.f);
  MakeBox(world, "Outside", {10, 0, 0}, Body::None);
  // A trigger on a kinematic body, so the Player rows can tell a query that sees triggers from one
  // that ignores them.
  GameObject* player = MakeBox(world, "PlayerCar", {0, 0, 3}, Body::Kinematic, Vector3(1.f), true);
  player->SetLayer(LayerMask::NameToLayer("Player"));
  player->SetTag("Player");
  MakeBox(world, "OnGround", {1, 1, 1}, Body::None)->SetLayer(LayerMask::NameToLayer("Ground"));

  using Names_ = std::vector<std::string>;
  struct Case {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    Names_ found;
  };
  const Case cases[] = {
      {"every layer", Physics::kAllLayers, QueryTriggerInteraction::UseGlobal,
       {"Inside", "OnGround", "PlayerCar", "Touching"}},
      {"Player layer, the car's trigger", LayerMask::GetMask("Player"),
       QueryTriggerInteraction::UseGlobal, {"PlayerCar"}},
      {"Player layer, triggers ignored", LayerMask::GetMask("Player"),
       QueryTriggerInteraction::Ignore, {}},
      {"Ground layer", LayerMask::GetMask("Ground"), QueryTriggerInteraction::UseGlobal, {"OnGround"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 5.f, c.mask, c.triggers)), c.found) << c.name;
  }
  // No trigger argument is passed, so this call follows the global setting. It finds the car now
  // and must find nothing once the setting is turned off below.
  auto found = Physics::OverlapSphere({0, 0, 0}, 5.f, LayerMask::GetMask("Player"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0]->CompareTag("Player"));

  Physics::SetQueriesHitTriggers(false);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5.f, LayerMask::GetMask("Player")).empty());
}

TEST(OverlapSphere, SeesCollidersMadeThisFrameAndForgetsDisabledOnes) {
  TestWorld world;
  // No frame runs in this test, so the query itself must pick up both the new collider and, later,
  // its disabling.
  GameObject* box = MakeBox(world, "Box", {0, 0, 0});
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.f)), (std::vector<std::string>{"Box"}));
  box->GetComponent<engine::BoxCollider>()->SetEnabled(false);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.f).empty());
}
