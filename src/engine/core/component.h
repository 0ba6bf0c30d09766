#pragma once
// A piece of behaviour attached to a GameObject, with the lifecycle hooks the frame loop calls.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;

  bool enabled() const { return enabled_; }
  // Enabling or disabling calls OnEnable / OnDisable when the object is active.
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Lifecycle. Awake runs when the component is created on an active object (or when the object
  // is first activated); all Awakes of a scene or a prefab copy run before any Start.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions of the three per-frame hooks mark the component as not needing them, so
  // the loop skips it from then on.
  virtual void Update() { wants_ &= ~kWantsUpdate; }
  virtual void LateUpdate() { wants_ &= ~kWantsLateUpdate; }
  virtual void FixedUpdate() { wants_ &= ~kWantsFixedUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  // Physics hooks; the other collider is valid for the duration of the call.
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}

  // Timed sequences owned by this component: they stop when it is destroyed or its object is
  // deactivated. The body runs at once up to its first wait.
  SequenceHandle StartSequence(Sequence sequence);
  SequenceHandle StartSequence(std::string name, Sequence sequence);
  void StopSequence(SequenceHandle handle);
  void StopSequence(const std::string& name);
  void StopAllSequences();
  // One-shot call after `seconds` of scaled time, owned like a sequence (dropped when the
  // component is destroyed or its object deactivated). The game's DelayActoin helpers use it.
  SequenceHandle DelayCall(float seconds, std::function<void()> callback);

  // Named delayed and repeated calls on scaled time. Like the engine's invokes they survive the
  // object's deactivation and end with the component.
  void Invoke(const std::string& key, std::function<void()> callback, float delay);
  void InvokeRepeating(const std::string& key, std::function<void()> callback, float delay,
                       float period);
  void CancelInvoke(const std::string& key);
  void CancelInvoke();
  bool IsInvoking(const std::string& key) const;

 private:
  friend class GameObject;
  friend class Engine;

  enum : uint8_t { kWantsUpdate = 1, kWantsLateUpdate = 2, kWantsFixedUpdate = 4 };

  // The per-frame hooks T overrides, known from its type: a component that keeps the base
  // hook never enters that hook's list, so the frame loop does not walk it while it sits on
  // an inactive object. (A hook T hides from us counts as overridden.)
  template <typename T>
  static constexpr uint8_t HooksOf() {
    using Base = void (Component::*)();
    uint8_t wants = kWantsUpdate | kWantsLateUpdate | kWantsFixedUpdate;
    if constexpr (requires { &T::Update; }) {
      if constexpr (std::is_same_v<decltype(&T::Update), Base>) wants &= ~kWantsUpdate;
    }
    if constexpr (requires { &T::LateUpdate; }) {
      if constexpr (std::is_same_v<decltype(&T::LateUpdate), Base>) wants &= ~kWantsLateUpdate;
    }
    if constexpr (requires { &T::FixedUpdate; }) {
      if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Base>) wants &= ~kWantsFixedUpdate;
    }
    return wants;
  }

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool awakeDeferred_ = false;  // created inside a scene or prefab build: Awake at its end
  bool enableCalled_ = false;   // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  uint8_t wants_ = kWantsUpdate | kWantsLateUpdate | kWantsFixedUpdate;
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace engine
