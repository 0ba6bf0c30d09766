/*
 * Runs object activation, name and tag searches, and the free functions that destroy objects or
 * keep them across loads. An object owns its components, the transform among them, while
 * registration, hook calls and destruction go through the Engine singleton. Activation flows down
 * the hierarchy: SetActive changes an object's own flag, then RefreshActive recomputes the
 * effective one for the subtree and runs hooks where it changed. SetTransform has to come before
 * any hierarchy query, because those dereference transform_ unchecked.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetTransform(std::unique_ptr<Transform> transform) {
  transform_ = transform.get();
  Attach(std::move(transform));
  Engine::Get().ComponentAdded(transform_);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  components_.push_back(std::move(component));
  return components_.back().get();
}

void GameObject::AttachTo(Transform* parent) { transform_->SetParent(parent, false); }

const std::vector<Transform*>& GameObject::ChildTransforms() const { return transform_->children(); }

GameObject* GameObject::ParentObject() const {
  return transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

GameObject* GameObject::ObjectOf(const Transform* t) { return t->gameObject(); }

// Reads the root's scene_, so a child's own field may be out of date and must not be used
// directly.
Scene* GameObject::scene() const {
  const Transform* root = transform_->root();
  return root->gameObject()->scene_;
}

void GameObject::SetActive(bool active) {
  if (dead_ || activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  RefreshActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

// The effective state is the parent's state and the object's own flag: under an inactive parent,
// activeSelf_ true still gives false. Children are visited even when this object's value did not
// change.
void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    // Stored before the hooks run, so they see the new state and a nested SetActive compares
    // against it.
    activeInHierarchy_ = now;
    auto& engine = Engine::Get();
    engine.StructureChanged();
    // Index loops: a hook may add components to this object.
    for (size_t i = 0; i < components_.size() && !dead_; ++i) {
      Component* c = components_[i].get();
      if (c->destroyed_) continue;
      if (now) {
        if (!c->awoken_ && !c->awakeDeferred_) engine.CallAwake(c);
        // Awake may have disabled or destroyed the component or deactivated the object, so all of
        // that is tested again before OnEnable.
        if (c->awoken_ && c->enabled_ && !c->destroyed_ && activeInHierarchy_) engine.CallOnEnable(c);
      } else {
        engine.CallOnDisable(c);
        engine.sequences().StopAll(c, false);
      }
      if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call finished the job
    }
  }
  if (dead_) return;
  // Copied because hooks in a child may reparent transforms and so change the live list.
  std::vector<Transform*> children = transform_->children();
  for (Transform* child : children) {
    if (!child->gameObject()->dead_) child->gameObject()->RefreshActive(activeInHierarchy_);
  }
}

GameObject* GameObject::Find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::Get().ForEachObject([&](GameObject* o) {
    // The callback cannot stop the walk, so the test on found keeps the first match.
    if (!found && o->activeInHierarchy_ && o->name_ == name) found = o;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Get().ForEachObject([&](GameObject* o) {
    if (!found && o->activeInHierarchy_ && o->tag_ == tag) found = o;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Get().ForEachObject([&](GameObject* o) {
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o);
  });
  return out;
}

void Destroy(GameObject* object) {
  if (object) Engine::Get().RequestDestroy(object);
}

void Destroy(Component* component) {
  if (component) Engine::Get().RequestDestroy(component);
}

void Destroy(GameObject* object, float delaySeconds) {
  if (!object) return;
  if (delaySeconds <= 0.f) {
    Destroy(object);
    return;
  }
  // The timer belongs to the object's transform, so it dies with the object.
  Ref<GameObject> target(object);
  // If the target has died by the time the timer fires, get() returns null and Destroy does
  // nothing.
  object->transform()->Invoke(
      "__destroy", [target] { Destroy(target.get()); }, delaySeconds);
}

void DestroyImmediate(GameObject* object) {
  if (object) Engine::Get().DestroyNow(object);
}

void DestroyImmediate(Component* component) {
  if (component) Engine::Get().DestroyNow(component);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Transform* root = object->transform()->root();
  if (root != object->transform()) {
    LogWarning("DontDestroyOnLoad works on root objects; moving the root of '{}'", object->name());
  }
  root->gameObject()->scene_ = Engine::Get().scenes().persistent();
}

bool IsPlaying() { return Engine::Get().playing(); }

}  // namespace engine
