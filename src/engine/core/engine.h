#pragma once
// The engine: owns every object of the process's world and runs the frame loop.
//
// Each frame: (1) platform events into input; (2) time; (3) fixed steps of 0.02 s of scaled
// time: FixedUpdate, then the physics step; (4) Start for new components, then Update;
// (5) due sequences and delayed calls, then tweens; (6) LateUpdate; (7) render; (8) end-of-frame
// waits, deferred destroys, scene loads.

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/scene/scene_manager.h"
#include "engine/sequence/sequence_scheduler.h"
#include "engine/time/time.h"

namespace engine {

class Component;
class GameObject;

class Engine {
 public:
  // The newest engine becomes the current one; destroying it destroys its world.
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();
  static Engine* TryGet();

  // One frame of the loop; the unscaled delta is clamped to Time::kMaxDeltaTime.
  void RunFrame(float unscaledDelta);
  bool inFrame() const { return inFrame_; }
  // True from the first frame on.
  bool playing() const { return playing_; }

  TimeState& time() { return time_; }
  SequenceScheduler& sequences() { return sequences_; }
  SceneManager& scenes() { return scenes_; }

  // The engine's instance of a system, made on first use.
  template <typename T>
  T& System() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return *static_cast<T*>(it->second);
    auto system = std::make_unique<T>();
    T* raw = system.get();
    systemIndex_[typeid(T)] = raw;
    systems_.push_back(std::move(system));
    return *raw;
  }
  template <typename T>
  T* FindSystem() {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // Called with each system in creation order.
  template <typename F>
  void ForEachSystem(F&& f) {
    for (auto& s : systems_) f(*s);
  }

  // The app going to the background (true) and back (false). Components hear it through
  // OnApplicationPause; the first frame also reports one resume after start-up.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  // Asks the app to end; the host loop reads quitRequested() and calls DispatchQuit().
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  void DispatchQuit();

  // While a build scope is open, new components wait for the scope's end for their Awake, so
  // a builder can wire fields first. Scenes and prefab copies are built inside one.
  void BeginBuild();
  void EndBuild();
  bool building() const { return buildDepth_ > 0; }

  // Live objects in creation order (including those of scenes still being built).
  template <typename F>
  void ForEachObject(F&& f) {
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (o && IsLiveInLoadedScene(o)) f(o);
    }
  }
  template <typename F>
  void ForEachComponent(F&& f);
  size_t objectCount() const;

  // Grows whenever the shape of the world changes: an object or component made or destroyed,
  // activated or deactivated, enabled or disabled, a parent or sibling order changed. Lists
  // gathered from the hierarchy (a canvas's graphics) are kept while it stays the same.
  uint64_t structureVersion() const { return structureVersion_; }
  void StructureChanged() { ++structureVersion_; }

  // Object model internals.
  GameObject* AdoptObject(std::unique_ptr<GameObject> object);
  void ComponentAdded(Component* component);
  void RequestDestroy(GameObject* object);
  void RequestDestroy(Component* component);
  void DestroyNow(GameObject* object);
  void DestroyNow(Component* component);
  void CallAwake(Component* c);
  void CallOnEnable(Component* c);
  void CallOnDisable(Component* c);
  // Awakes queued by builds that ran for a scene not yet activated.
  std::vector<Ref<Component>> TakeDeferredAwakes();
  void RunDeferredAwakes(const std::vector<Ref<Component>>& list);
  // Destroys every object of the scene with its OnDestroy.
  void UnloadSceneObjects(Scene* scene);
  bool IsLiveInLoadedScene(const GameObject* o) const;

 private:
  void FixedSteps();
  void StartPhase();
  void FlushDestroys();
  void Compact();
  // Runs hook on each started, enabled, active component of the list (one per per-frame hook,
  // in creation order) that still wants it; drops the ones that no longer do.
  template <typename Hook>
  void ForEachActive(std::vector<Component*>& list, uint8_t want, Hook&& hook);

  static Engine* current_;
  Engine* previous_ = nullptr;

  TimeState time_;
  SequenceScheduler sequences_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The components that may still want Update, LateUpdate, FixedUpdate: a component whose base
  // hook ran once is dropped, so the loop walks only the ones with work.
  std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> pendingAwake_;
  std::vector<GameObject*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  size_t liveObjects_ = 0;
  uint64_t structureVersion_ = 1;
  bool needsCompact_ = false;
  int buildDepth_ = 0;
  bool inFrame_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool startupResumeSent_ = false;
  bool quitRequested_ = false;
};

// Opens a build scope for its lifetime.
class BuildScope {
 public:
  BuildScope() { Engine::Get().BeginBuild(); }
  ~BuildScope() { Engine::Get().EndBuild(); }
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {
template <typename F>
void Engine::ForEachComponent(F&& f) {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && !c->destroyed_ && IsLiveInLoadedScene(c->gameObject())) f(c);
  }
}
}  // namespace engine
