/*
 * Builds object trees from prefabs and keeps a process-wide registry of them by path. Both
 * Instantiate overloads and InstantiatePath end in Build, which makes the root, fills it, then
 * parents and places it.
 */
#include "engine/core/prefab.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {
namespace {
// The transparent std::less<> lets Find and Contains look up a string_view without making a
// string.
std::map<std::string, Prefab, std::less<>>& Registry() {
  static std::map<std::string, Prefab, std::less<>> registry;
  return registry;
}

GameObject* Build(const Prefab& prefab, Transform* parent, bool worldPositionStays,
                  const Vector3* position, const Quaternion* rotation) {
  if (!prefab) {
    LogError("Instantiate: empty prefab '{}'", prefab.name);
    return nullptr;
  }
  // Lasts until the return, so the tree is filled, parented and placed before the scope closes.
  BuildScope scope;
  GameObject* root = prefab.makeRoot ? prefab.makeRoot(prefab.name) : GameObject::Create(prefab.name);
  if (!root) return nullptr;
  prefab.build(*root);
  if (parent) root->transform()->SetParent(parent, worldPositionStays);
  // These are world values, set after parenting because the setters convert them to the parent's
  // space.
  if (position) root->transform()->SetPosition(*position);
  if (rotation) root->transform()->SetRotation(*rotation);
  return root;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
  return Build(prefab, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Build(prefab, parent, false, &position, &rotation);
}

void PrefabRegistry::Register(std::string path, Prefab prefab) {
  // Registering a path again replaces the prefab in place, so a pointer from Find then sees the
  // new one.
  Registry()[std::move(path)] = std::move(prefab);
}

const Prefab* PrefabRegistry::Find(std::string_view path) {
  auto it = Registry().find(path);
  if (it == Registry().end()) {
    LogError("no prefab at '{}'", path);
    return nullptr;
  }
  return &it->second;
}

bool PrefabRegistry::Contains(std::string_view path) { return Registry().count(path) > 0; }

GameObject* InstantiatePath(std::string_view path, Transform* parent) {
  const Prefab* prefab = PrefabRegistry::Find(path);
  return prefab ? Instantiate(*prefab, parent) : nullptr;
}

}  // namespace engine
