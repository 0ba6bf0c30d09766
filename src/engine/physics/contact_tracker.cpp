/*
 * Turns contact manifolds into hook calls in three stages: reduce them to one sorted entry per
 * collider pair, merge that list with the pairs of the previous step, and deliver the queued
 * events. pairs_ ties the stages together: it is replaced before Update sends anything, and
 * delivery looks pairs up in it so that an Enter or Stay is dropped once an earlier hook has ended
 * its pair. Hooks may call Forget or SendQueued during delivery, so only the outermost SendQueued
 * drains the queue.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// A solid contact begins when the surfaces come this close and lasts while Bullet keeps any
// point of it, so resting bodies do not flicker in and out of contact.
constexpr float kTouchDistance = 0.001f;
// A trigger overlap begins and lasts only while the shapes really overlap.
constexpr float kOverlapDistance = 0.f;

template <typename P>
bool ById(const P& x, const P& y) {
  return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

}  // namespace

GameObject* Collision::gameObject() const {
  if (rigidbody) return rigidbody->gameObject();
  return collider ? collider->gameObject() : nullptr;
}

Transform* Collision::transform() const {
  GameObject* o = gameObject();
  return o ? o->transform() : nullptr;
}

bool Collision::CompareTag(std::string_view tag) const {
  GameObject* o = gameObject();
  return o && o->CompareTag(tag);
}

void ContactTracker::Update(btDispatcher& dispatcher) {
  // Collider pairs that touch after this step, one entry per pair, deepest manifold kept.
  current_.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    int deepest = 0;
    for (int p = 1; p < points; ++p) {
      if (m->getContactPoint(p).getDistance() < m->getContactPoint(deepest).getDistance()) {
        deepest = p;
      }
    }
    const btManifoldPoint& point = m->getContactPoint(deepest);
    Collider* first = PhysicsSystem::ColliderOf(m->getBody0(), point.m_index0);
    Collider* second = PhysicsSystem::ColliderOf(m->getBody1(), point.m_index1);
    if (!first || !second || first == second) continue;
    Pair pair;
    // Ordering by id gives a pair the same key whichever body Bullet lists first: ids 7 and 3
    // become idA 3 and idB 7, with swapped set if 7 came first.
    pair.swapped = first->instanceId() > second->instanceId();
    pair.a = pair.swapped ? second : first;
    pair.b = pair.swapped ? first : second;
    pair.idA = pair.a->instanceId();
    pair.idB = pair.b->instanceId();
    pair.trigger = first->isTrigger() || second->isTrigger();
    pair.distance = point.getDistance();
    pair.manifold = m;
    current_.push_back(pair);
  }
  // Equal ids are sorted by distance because std::unique keeps the first of each run: of -0.02 and
  // 0.01 the entry at -0.02 stays.
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
    return ById(x, y) || (!ById(y, x) && x.distance < y.distance);
  });
  current_.erase(std::unique(current_.begin(), current_.end(),
                             [](const Pair& x, const Pair& y) { return !ById(x, y) && !ById(y, x); }),
                 current_.end());

  // Compare with the pairs of the last step.
  std::vector<Pair> next;
  next.reserve(current_.size());
  size_t i = 0, j = 0;
  // Both lists are sorted, so one pass matches them. Old {1-2, 3-4} against new {3-4, 5-6} gives
  // 1-2 ended, 3-4 continuing and 5-6 new.
  while (i < pairs_.size() || j < current_.size()) {
    if (j == current_.size() || (i < pairs_.size() && ById(pairs_[i], current_[j]))) {
      // Solid contacts have no exit event, so a vanished solid pair is dropped silently.
      if (pairs_[i].trigger) Queue(Kind::TriggerExit, pairs_[i]);
      ++i;
      continue;
    }
    const Pair& now = current_[j++];
    // Old pairs that sort earlier are already consumed, so the one at i is either equal to this
    // pair or later.
    const bool isNew = i == pairs_.size() || ById(now, pairs_[i]);
    const Pair* before = isNew ? nullptr : &pairs_[i++];
    const bool wasSolid = before && !before->trigger;
    // A solid pair at distance 0.005 is ignored when new but kept if it was already in contact;
    // 1e30 stands for no limit.
    const float limit = now.trigger ? kOverlapDistance : (wasSolid ? 1e30f : kTouchDistance);
    if (now.distance > limit) {
      if (before && before->trigger) Queue(Kind::TriggerExit, *before);
      continue;
    }
    if (now.trigger) {
      Queue(before && before->trigger ? Kind::TriggerStay : Kind::TriggerEnter, now);
    } else if (!wasSolid) {
      // Here before can only be a trigger pair that has now turned solid, so the overlap ends
      // before the contact begins.
      if (before) Queue(Kind::TriggerExit, *before);
      Queue(Kind::CollisionEnter, now);
    }
    next.push_back(now);
  }
  pairs_.swap(next);
  SendQueued();
}

// Exits are queued before the erase, while the pairs still exist. Erasing also makes Touching
// reject Enter and Stay events still waiting. Events hold plain Collider pointers, so the collider
// must stay allocated until they are delivered.
void ContactTracker::Forget(Collider* collider) {
  auto gone = [&](const Pair& p) { return p.a == collider || p.b == collider; };
  for (const Pair& p : pairs_) {
    if (gone(p) && p.trigger) Queue(Kind::TriggerExit, p);
  }
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

// Body objects and collision details are captured now because hooks may run before delivery and
// the manifold belongs to the current step. An exit may carry an old pair, whose manifold pointer
// is not followed.
void ContactTracker::Queue(Kind kind, const Pair& pair) {
  auto bodyObject = [](const Collider* c) -> GameObject* {
    return c->body_ ? c->body_->gameObject() : nullptr;
  };
  Event event{kind, pair.a, pair.b, bodyObject(pair.a), bodyObject(pair.b)};
  if (kind == Kind::CollisionEnter) {
    collisions_.emplace_back(Describe(pair, true), Describe(pair, false));
    event.collision = static_cast<int>(collisions_.size()) - 1;
  }
  events_.push_back(std::move(event));
}

Collision ContactTracker::Describe(const Pair& pair, bool forA) const {
  Collider* self = forA ? pair.a : pair.b;
  Collider* other = forA ? pair.b : pair.a;
  auto velocity = [](const Collider* c) {
    return c->body_ ? c->body_->preStepVelocity_ : Vector3(0.f);
  };
  Collision collision;
  collision.collider = other;
  collision.rigidbody = other->body_;
  collision.relativeVelocity = velocity(other) - velocity(self);
  // Bullet's normal points from the manifold's second object to its first.
  const bool selfIsFirst = forA != pair.swapped;
  const btPersistentManifold* m = pair.manifold;
  for (int p = 0; p < m->getNumContacts(); ++p) {
    const btManifoldPoint& point = m->getContactPoint(p);
    const Vector3 normalOnB = ToEngine(point.m_normalWorldOnB);
    ContactPoint contact;
    contact.point = ToEngine((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
    // For forA true and swapped true, self is the manifold's second object, so the normal is
    // negated to point towards it.
    contact.normal = selfIsFirst ? normalOnB : -normalOnB;
    contact.separation = point.getDistance();
    contact.thisCollider = self;
    contact.otherCollider = other;
    // Only the normal impulse is summed; friction is not part of it.
    collision.impulse += contact.normal * point.getAppliedImpulse();
    collision.contacts.push_back(contact);
  }
  return collision;
}

// ById reads nothing but the ids, so a key without colliders is enough. The search needs pairs_
// sorted: Update builds it in order and Forget's remove_if preserves that order.
bool ContactTracker::Touching(const Event& event) const {
  Pair key;
  key.idA = event.a->instanceId();
  key.idB = event.b->instanceId();
  return std::binary_search(pairs_.begin(), pairs_.end(), key, ById<Pair>);
}

// Delivers to the collider's own object first, then to the body's object if that is a different
// one, so a component on a shared object hears once.
template <typename Hook>
void ContactTracker::Send(Collider* self, GameObject* bodyObject, Hook&& hook) {
  auto deliver = [&](GameObject* o) {
    if (!o || !o->alive() || !o->activeInHierarchy()) return;
    // By index: a hook may add components.
    for (size_t k = 0; k < o->components().size(); ++k) {
      Component* c = o->components()[k].get();
      if (!c->alive() || !c->isActiveAndEnabled()) continue;
      hook(c);
      if (!o->alive()) return;
    }
  };
  GameObject* own = self->gameObject();
  deliver(own);
  if (bodyObject && bodyObject != own) deliver(bodyObject);
}

void ContactTracker::SendQueued() {
  if (dispatching_) return;  // the loop below is running and will reach the new events
  dispatching_ = true;
  for (size_t i = 0; i < events_.size(); ++i) {
    const Event event = events_[i];  // a hook may queue more
    // Exits skip the Touching test, since their pair has normally left pairs_ by now.
    const bool exit = event.kind == Kind::TriggerExit;
    // A hook of an earlier event may have ended this pair already.
    if (!exit && !Touching(event)) continue;
    switch (event.kind) {
      case Kind::TriggerEnter:
        Send(event.a, event.bodyObjectA, [&](Component* c) { c->OnTriggerEnter(event.b); });
        if (Touching(event)) {
          Send(event.b, event.bodyObjectB, [&](Component* c) { c->OnTriggerEnter(event.a); });
        }
        break;
      case Kind::TriggerStay:
        Send(event.a, event.bodyObjectA, [&](Component* c) { c->OnTriggerStay(event.b); });
        if (Touching(event)) {
          Send(event.b, event.bodyObjectB, [&](Component* c) { c->OnTriggerStay(event.a); });
        }
        break;
      case Kind::TriggerExit:
        Send(event.a, event.bodyObjectA, [&](Component* c) { c->OnTriggerExit(event.b); });
        Send(event.b, event.bodyObjectB, [&](Component* c) { c->OnTriggerExit(event.a); });
        break;
      case Kind::CollisionEnter: {
        const Collision forA = collisions_[event.collision].first;
        const Collision forB = collisions_[event.collision].second;
        Send(event.a, event.bodyObjectA, [&](Component* c) { c->OnCollisionEnter(forA); });
        if (Touching(event)) {
          Send(event.b, event.bodyObjectB, [&](Component* c) { c->OnCollisionEnter(forB); });
        }
        break;
      }
    }
  }
  // Cleared only after the loop, because events refer to collisions_ by index until the last one
  // is sent.
  events_.clear();
  collisions_.clear();
  dispatching_ = false;
}

}  // namespace engine
