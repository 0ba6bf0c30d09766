/*
 * Creates objects and components and searches for them by type. The creating templates set wants_
 * from the concrete type before the engine is told of the component, because that type is known
 * only here. The searches use dynamic_cast, so asking for a base class also finds derived
 * components; the member searches pass over those marked destroyed, which can still sit in
 * components_.
 */
#pragma once
// Template bodies of GameObject; included at the end of game_object.h.

#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace engine {

template <typename TransformT>
GameObject* GameObject::Create(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TransformT>);
  auto* object =
      Engine::Get().AdoptObject(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  auto transform = std::make_unique<TransformT>();
  transform->wants_ = Component::HooksOf<TransformT>();
  object->SetTransform(std::move(transform));
  // Attached last, since this goes through transform_; the local values are kept, not the world
  // ones.
  if (parent) object->AttachTo(parent);
  return object;
}

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  static_assert(!std::is_base_of_v<Transform, T>, "a GameObject has exactly one transform");
  auto* c = static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  c->wants_ = Component::HooksOf<T>();
  Engine::Get().ComponentAdded(c);
  // Awake may run inside ComponentAdded and destroy the component or its object, so callers must
  // be ready for nullptr.
  return dead_ || c->destroyed_ ? nullptr : c;
}

template <typename T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object hides its whole subtree, so the search does not descend.
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : ChildTransforms()) {
    if (auto* t = ObjectOf(child)->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object itself and ignores active flags, so inactive ancestors count too.
  for (const GameObject* o = this; o; o = o->ParentObject()) {
    if (auto* found = o->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  // The lambda takes itself as a parameter because it cannot name itself for the recursion;
  // parents come before their children in the result.
  auto visit = [&](auto&& self, const GameObject* object) -> void {
    if (!includeInactive && !object->activeInHierarchy_) return;
    for (const auto& c : object->components_) {
      if (c->destroyed_) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : object->ChildTransforms()) self(self, ObjectOf(child));
  };
  visit(visit, this);
  return out;
}

template <typename T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::Get().ForEachComponent([&](Component* c) {
    // Once something is found, the remaining components are passed over without a cast.
    if (found || (!includeInactive && !c->gameObject()->activeInHierarchy())) return;
    found = dynamic_cast<T*>(c);
  });
  return found;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  Engine::Get().ForEachComponent([&](Component* c) {
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) return;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  });
  return out;
}

}  // namespace engine
