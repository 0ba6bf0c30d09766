#pragma once
// Turns each step's contact manifolds into trigger and collision hooks: which collider pairs
// touch, which began or stopped touching, and which components hear about it.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision.h"

class btDispatcher;
class btPersistentManifold;

namespace engine {

class Collider;
class GameObject;

class ContactTracker {
 public:
  // Reads the manifolds of the step just taken and sends Enter, Stay and Exit hooks.
  void Update(btDispatcher& dispatcher);
  // The collider leaves the world: its trigger overlaps end. The Exit hooks go out with the
  // next SendQueued, or with the hooks being sent if this happens inside one.
  void Forget(Collider* collider);
  void SendQueued();

 private:
  enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Pair {
    uint64_t idA = 0, idB = 0;  // a's id is the smaller one
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    float distance = 0.f;  // deepest point of the manifold
    const btPersistentManifold* manifold = nullptr;
    bool swapped = false;  // the manifold's first object is b
  };
  struct Event {
    Kind kind;
    Collider* a;
    Collider* b;
    Ref<GameObject> bodyObjectA;  // the bodies' objects, which hear too
    Ref<GameObject> bodyObjectB;
    int collision = -1;  // index into collisions_
  };

  void Queue(Kind kind, const Pair& pair);
  Collision Describe(const Pair& pair, bool forA) const;
  bool Touching(const Event& event) const;
  template <typename Hook>
  void Send(Collider* self, GameObject* bodyObject, Hook&& hook);

  std::vector<Pair> pairs_;    // touching after the last step, sorted by ids
  std::vector<Pair> current_;  // scratch for the step being read
  std::vector<Event> events_;
  std::vector<std::pair<Collision, Collision>> collisions_;  // for a, for b
  bool dispatching_ = false;
};

}  // namespace engine
