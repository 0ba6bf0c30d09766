#pragma once
// Small builders for physics tests: a ground slab, boxes with or without a body, and a component
// that writes down the trigger and collision hooks it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/testing/test_world.h"

namespace physicstest {

using engine::GameObject;
using engine::Vector3;

enum class Body { None, Dynamic, Kinematic };

// A static slab whose top face is at height `top`.
inline GameObject* MakeGround(engine::TestWorld& world, float top = 0.f,
                              Vector3 size = Vector3(200.f, 1.f, 200.f)) {
  GameObject* ground = world.Create("Ground");
  ground->transform()->SetPosition(Vector3(0.f, top - size.y * 0.5f, 0.f));
  ground->AddComponent<engine::BoxCollider>()->SetSize(size);
  return ground;
}

inline GameObject* MakeBox(engine::TestWorld& world, const std::string& name,
                           const Vector3& position, Body body = Body::Dynamic,
                           Vector3 size = Vector3(1.f), bool trigger = false) {
  GameObject* box = world.Create(name);
  box->transform()->SetPosition(position);
  auto* collider = box->AddComponent<engine::BoxCollider>();
  collider->SetSize(size);
  collider->SetIsTrigger(trigger);
  if (body != Body::None) {
    box->AddComponent<engine::Rigidbody>()->SetIsKinematic(body == Body::Kinematic);
  }
  return box;
}

// Writes down the hooks it hears as "enter:Other", "stay:Other" (once per run of stays),
// "exit:Other" and "collide:Other", and keeps each Collision.
class ContactLog : public engine::Component {
 public:
  std::vector<std::string> events;
  int stays = 0;
  std::vector<engine::Collision> collisions;

  void OnTriggerEnter(engine::Collider* other) override { Write("enter", other); }
  void OnTriggerStay(engine::Collider* other) override {
    ++stays;
    Write("stay", other);
  }
  void OnTriggerExit(engine::Collider* other) override { Write("exit", other); }
  void OnCollisionEnter(const engine::Collision& collision) override {
    collisions.push_back(collision);
    Write("collide", collision.collider);
  }

 private:
  void Write(const char* what, engine::Collider* other) {
    std::string line = std::string(what) + ":" + other->gameObject()->name();
    if (line.rfind("stay", 0) == 0 && !events.empty() && events.back() == line) return;
    events.push_back(line);
  }
};

inline ContactLog* Listen(GameObject* object) { return object->AddComponent<ContactLog>(); }

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance,
                       const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace physicstest
