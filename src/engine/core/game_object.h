#pragma once
// A named object in a scene: a transform, components, a tag, a layer and an active flag.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject : public Object {
 public:
  // Creates an object in the scene being built (or the active scene), under `parent` if given.
  // TransformT is Transform, or RectTransform for UI elements.
  template <typename TransformT = Transform>
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Transform* transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // The component's Awake runs at once when the object is active (at the end of the build when
  // a scene or prefab copy is being built).
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The scene this object's root belongs to.
  Scene* scene() const;
  bool destroyRequested() const { return destroyRequested_; }

  // Scene-wide searches over active objects of loaded scenes, in creation order.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject* object);

  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  // Hierarchy access for the template bodies, which cannot see Transform.
  void AttachTo(Transform* parent);
  const std::vector<Transform*>& ChildTransforms() const;
  GameObject* ParentObject() const;
  static GameObject* ObjectOf(const Transform* t);
  void SetTransform(std::unique_ptr<Transform> transform);
  // Recomputes activeInHierarchy for this subtree and runs the hooks of what changed.
  void RefreshActive(bool parentActive);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool dead_ = false;
  Scene* scene_ = nullptr;  // for roots; children read their root's
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

// Destroy at the end of the frame (the object stays reachable until then).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroy in the same frame, after a delay of scaled time.
void Destroy(GameObject* object, float delaySeconds);
// Destroy at once: hooks run now, Refs test false now.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Moves the object's root to the persistent scene, which no load unloads.
void DontDestroyOnLoad(GameObject* object);
// True once the frame loop has started (false while a test or a tool builds objects before it).
bool IsPlaying();

template <typename T>
T* FindObjectOfType(bool includeInactive = false);
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/game_object_impl.h"
