#pragma once
// Templates: a named builder that makes a fresh object tree. Registered by resource path
// ("Prefabs/UI/PanResult") or held in fields; Instantiate builds a copy. A live object is never
// deep-copied.

#include <functional>
#include <string>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

class GameObject;
class Transform;

struct Prefab {
  std::string name;
  // Fills the fresh root object (already named `name`): components, children, tag, layer, and
  // its active flag.
  std::function<void(GameObject& root)> build;
  // Makes the root object under the given name; empty makes a plain one. UI templates make a
  // root with a RectTransform (engine::UiPrefab).
  std::function<GameObject*(const std::string& name)> makeRoot;

  explicit operator bool() const { return static_cast<bool>(build); }
};

// The copy's Awakes run when it is complete, before Instantiate returns.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Prefabs by resource path for the whole process.
class PrefabRegistry {
 public:
  static void Register(std::string path, Prefab prefab);
  // nullptr (and a log line) for an unknown path.
  static const Prefab* Find(std::string_view path);
  static bool Contains(std::string_view path);
};

// Loads a registered prefab by path and instantiates it; nullptr when there is none.
GameObject* InstantiatePath(std::string_view path, Transform* parent = nullptr);

}  // namespace engine
