/*
 * Runs the world's life cycle: objects and components are registered here, woken, started, updated
 * each frame and finally destroyed. Destruction has two stages: DestroyNow runs the hooks and sets
 * flags, and Compact later removes the entries, so raw pointers held by a running loop stay
 * usable. Hooks may create, destroy or disable things at nearly any point, which is why flags are
 * set before hooks are called and loops go by index or over copies. RunFrame fixes the order of
 * all phases.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

Engine* Engine::current_ = nullptr;

// Engines form a chain: each remembers the one it replaced, so the destructor can restore it.
Engine::Engine() : previous_(current_) { current_ = this; }

Engine::~Engine() {
  // Tear the world down while this engine is still the current one: OnDestroy hooks may
  // reach for it.
  Engine* outer = current_;
  current_ = this;
  scenes_.UnloadAll();
  // By index, as OnDestroy hooks may add objects. Only roots are destroyed directly, since
  // DestroyNow takes the children along.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o && !o->dead_ && !o->transform()->parent()) DestroyNow(o);
  }
  objects_.clear();
  graveyard_.clear();
  components_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  fixedUpdaters_.clear();
  // Systems go last, so that hooks and destructors running above can still find them.
  systems_.clear();
  // If a newer engine was current on entry it stays current; otherwise the one before this takes
  // over.
  current_ = outer == this ? previous_ : outer;
}

Engine& Engine::Get() {
  if (!current_) {
    std::fprintf(stderr, "fatal: no engine::Engine exists\n");
    std::abort();
  }
  return *current_;
}

Engine* Engine::TryGet() { return current_; }

size_t Engine::objectCount() const { return liveObjects_; }

bool Engine::IsLiveInLoadedScene(const GameObject* o) const {
  if (o->dead_) return false;
  const Scene* s = o->scene();
  // An object without a scene counts as loaded.
  return !s || s->isLoaded();
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* Engine::AdoptObject(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  // A scene under construction takes new objects ahead of the active scene.
  raw->scene_ = scenes_.buildTarget() ? scenes_.buildTarget() : scenes_.activeScene();
  objects_.push_back(std::move(object));
  ++liveObjects_;
  return raw;
}

void Engine::ComponentAdded(Component* c) {
  components_.push_back(c);
  if (c->wants_ & Component::kWantsUpdate) updaters_.push_back(c);
  if (c->wants_ & Component::kWantsLateUpdate) lateUpdaters_.push_back(c);
  if (c->wants_ & Component::kWantsFixedUpdate) fixedUpdaters_.push_back(c);
  StructureChanged();
  GameObject* o = c->gameObject_;
  if (buildDepth_ > 0) {
    // Inside a build even an active object's component waits; EndBuild or the scene's activation
    // wakes it.
    c->awakeDeferred_ = true;
    pendingAwake_.push_back(c);
    return;
  }
  if (!o->activeInHierarchy_) return;  // Awake comes with the first activation
  CallAwake(c);
  // Checked again because Awake may have destroyed or disabled the component or deactivated its
  // object.
  if (!c->destroyed_ && c->enabled_ && o->activeInHierarchy_) CallOnEnable(c);
}

void Engine::CallAwake(Component* c) {
  if (c->awoken_ || c->destroyed_) return;
  // Set before the hook, so a nested call cannot run Awake twice.
  c->awoken_ = true;
  c->Awake();
}

void Engine::CallOnEnable(Component* c) {
  if (c->enableCalled_ || c->destroyed_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  // Start is queued by the first OnEnable. Enabling, disabling and enabling again before the start
  // phase leaves a single entry, thanks to startQueued_.
  if (!c->started_ && !c->startQueued_ && !c->destroyed_) {
    c->startQueued_ = true;
    pendingStart_.push_back(c);
  }
}

void Engine::CallOnDisable(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
  // Runs after the hook, so sequences started in OnDisable are stopped too. Destruction passes
  // true instead, to end the invokes as well.
  sequences_.StopAll(c, false);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  // Only the outermost scope wakes anything; each EndBuild must match one BeginBuild.
  if (--buildDepth_ > 0) return;
  // A build for a scene that is not active yet keeps its Awakes for the activation.
  if (scenes_.buildTarget() && !scenes_.buildTarget()->isLoaded()) return;
  RunDeferredAwakes(TakeDeferredAwakes());
}

std::vector<Ref<Component>> Engine::TakeDeferredAwakes() {
  std::vector<Ref<Component>> list(pendingAwake_.begin(), pendingAwake_.end());
  // Emptied before any Awake runs, so builds opened by those Awakes collect into a fresh queue.
  pendingAwake_.clear();
  return list;
}

void Engine::RunDeferredAwakes(const std::vector<Ref<Component>>& list) {
  // All Awakes of the build first, then the OnEnables, each in creation order. An Awake may
  // destroy its own object: the Refs make the later ones skip it.
  for (const auto& c : list) {
    if (c) c->awakeDeferred_ = false;
  }
  for (const auto& c : list) {
    if (c && c->gameObject_->activeInHierarchy_) CallAwake(c);
  }
  for (const auto& c : list) {
    if (c && c->awoken_ && c->enabled_ && c->gameObject_->activeInHierarchy_) CallOnEnable(c);
  }
}

void Engine::RequestDestroy(GameObject* object) {
  // A second request for the same object is dropped here; repeated component requests are caught
  // by DestroyNow.
  if (object->dead_ || object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyObjects_.push_back(object);
}

void Engine::RequestDestroy(Component* component) {
  if (component->destroyed_) return;
  if (component == component->gameObject_->transform()) {
    LogWarning("a transform cannot be removed from '{}'", component->gameObject_->name());
    return;
  }
  destroyComponents_.push_back(component);
}

namespace {
void DisableTree(Engine& engine, GameObject* o) {
  // An inactive object ends the descent, as nothing below it is active either.
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components()) engine.CallOnDisable(c.get());
  for (Transform* child : o->transform()->children()) DisableTree(engine, child->gameObject());
}
}  // namespace

void Engine::DestroyNow(GameObject* object) {
  if (object->dead_) return;
  StructureChanged();
  // Detach first so that the parent's child list no longer holds it (loops over children end).
  if (object->transform_->parent_) object->transform_->parent_->RemoveChild(object->transform_);
  object->transform_->parent_ = nullptr;
  DisableTree(*this, object);
  // The whole tree is listed before any OnDestroy, so hooks that alter the hierarchy cannot
  // disturb the walk. Parents precede children: A with children B and D, B holding C, gives A, B,
  // C, D. All OnDisable calls have already run by then.
  std::vector<GameObject*> tree;
  auto collect = [&](auto&& self, GameObject* o) -> void {
    tree.push_back(o);
    for (Transform* child : o->transform_->children_) self(self, child->gameObject());
  };
  collect(collect, object);
  for (GameObject* o : tree) {
    if (o->dead_) continue;
    o->dead_ = true;
    for (auto& c : o->components_) {
      Component* comp = c.get();
      if (comp->destroyed_) continue;
      sequences_.StopAll(comp, true);
      // Set before OnDestroy, so a hook destroying the same component again returns at once. A
      // component that never had its Awake gets no OnDestroy.
      comp->destroyed_ = true;
      if (comp->awoken_) comp->OnDestroy();
      comp->MarkDead();
    }
    o->MarkDead();
    --liveObjects_;
  }
  needsCompact_ = true;
}

void Engine::DestroyNow(Component* c) {
  if (c->destroyed_) return;
  if (c == c->gameObject_->transform()) return;
  StructureChanged();
  CallOnDisable(c);
  sequences_.StopAll(c, true);
  c->destroyed_ = true;
  if (c->awoken_) c->OnDestroy();
  c->MarkDead();
  needsCompact_ = true;
}

void Engine::UnloadSceneObjects(Scene* scene) {
  // Gathered first, because hooks run by DestroyNow may add to objects_ and invalidate the
  // iteration. A root destroyed meanwhile by another's hook is skipped by its dead_ flag.
  std::vector<GameObject*> roots;
  for (auto& o : objects_) {
    if (o && !o->dead_ && !o->transform_->parent_ && o->scene_ == scene) roots.push_back(o.get());
  }
  for (GameObject* o : roots) DestroyNow(o);
}

void Engine::FlushDestroys() {
  // Destroys requested by OnDestroy hooks run in the same flush.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Component*> comps;
    // Swapped out so that hooks can queue more requests without changing the vector being walked;
    // the outer loop picks those up.
    comps.swap(destroyComponents_);
    for (Component* c : comps) DestroyNow(c);
    std::vector<GameObject*> objs;
    objs.swap(destroyObjects_);
    for (GameObject* o : objs) DestroyNow(o);
  }
}

void Engine::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // The raw pointer lists are cleaned first, while destroyed_ can still be read; the steps below
  // release the components.
  for (auto* list : {&components_, &updaters_, &lateUpdaters_, &fixedUpdaters_}) {
    list->erase(std::remove_if(list->begin(), list->end(), [](Component* c) { return c->destroyed_; }),
                list->end());
  }
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingAwake_.end());
  for (auto& o : objects_) {
    if (!o->dead_) {
      // Drop destroyed components of live objects.
      auto& cs = o->components_;
      cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->destroyed_; }),
               cs.end());
    } else {
      // The move leaves a null entry behind, which the erase after the loop removes.
      graveyard_.push_back(std::move(o));
    }
  }
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  // Memory goes only now, after every hook of the frame has returned.
  graveyard_.clear();
}

// ---------------------------------------------------------------------------------------------
// The frame loop

template <typename Hook>
void Engine::ForEachActive(std::vector<Component*>& list, uint8_t want, Hook&& hook) {
  // Components added during the loop wait for the next frame.
  const size_t n = list.size();
  bool prune = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // The base hook clears this bit when it runs, after the test, so the entry is dropped by the
    // next pass at the latest.
    if (!(c->wants_ & want)) {
      prune = true;
      continue;
    }
    if (c->destroyed_ || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) {
      continue;
    }
    hook(c);
  }
  if (prune) {
    list.erase(std::remove_if(list.begin(), list.end(), [want](Component* c) { return !(c->wants_ & want); }),
               list.end());
  }
}

void Engine::FixedSteps() {
  // Absorbs rounding, so a remainder a hair under one step still counts as a step.
  constexpr double kEpsilon = 1e-7;
  const float dt = Time::kFixedDeltaTime;
  time_.fixedAccumulator += time_.deltaTime;
  // A delta of 0.05 runs two steps and carries 0.01 into the next frame. At time scale 0 nothing
  // accumulates.
  while (time_.fixedAccumulator + kEpsilon >= dt) {
    time_.fixedAccumulator -= dt;
    time_.fixedTime += dt;
    // While this is set, Time::deltaTime() reports the fixed step rather than the frame's delta.
    time_.inFixedStep = true;
    ForEachActive(fixedUpdaters_, Component::kWantsFixedUpdate, [](Component* c) { c->FixedUpdate(); });
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep(dt);
    time_.inFixedStep = false;
  }
}

void Engine::StartPhase() {
  // Start may create components whose Start also runs now.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // Cleared even when Start is skipped below, since CallOnEnable queues only components without
    // this mark.
    c->startQueued_ = false;
    if (c->destroyed_ || c->started_) continue;
    if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;  // requeued on enable
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Engine::SetApplicationPaused(bool paused) {
  paused_ = paused;
  // Collected before any hook runs, and held by Ref, because a hook may destroy later targets.
  // Disabled components are told too, provided they are awake and on an active object.
  std::vector<Ref<Component>> targets;
  ForEachComponent([&](Component* c) {
    if (c->awoken_ && c->gameObject_->activeInHierarchy_) targets.emplace_back(c);
  });
  for (auto& c : targets) {
    if (c) c->OnApplicationPause(paused);
  }
}

void Engine::DispatchQuit() {
  std::vector<Ref<Component>> targets;
  ForEachComponent([&](Component* c) {
    if (c->awoken_ && c->gameObject_->activeInHierarchy_) targets.emplace_back(c);
  });
  for (auto& c : targets) {
    if (c) c->OnApplicationQuit();
  }
}

void Engine::RunFrame(float unscaledDelta) {
  inFrame_ = true;
  playing_ = true;
  // 1. platform events
  // By index: a hook may make a system on first use, which grows the list.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();

  // 2. time
  float unscaled = std::clamp(unscaledDelta, 0.f, Time::kMaxDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaled;
  ++time_.frameCount;
  sequences_.SetNow(time_.time, time_.unscaledTime, time_.frameCount);

  // 3. fixed steps
  FixedSteps();

  // 4. Start, the start-up resume, Update
  StartPhase();
  // Comes after StartPhase, so components started in the first frame have had Start before they
  // hear of the resume.
  if (!startupResumeSent_) {
    startupResumeSent_ = true;
    SetApplicationPaused(false);
  }
  ForEachActive(updaters_, Component::kWantsUpdate, [](Component* c) { c->Update(); });

  // 5. sequences, delayed calls, tweens
  sequences_.RunDue();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(time_.deltaTime, time_.unscaledDeltaTime);

  // 6. LateUpdate
  ForEachActive(lateUpdaters_, Component::kWantsLateUpdate, [](Component* c) { c->LateUpdate(); });

  // 7. render
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();

  // 8. end of frame
  sequences_.RunEndOfFrame();
  FlushDestroys();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  scenes_.Process();
  // The second flush takes what EndFrame and scene processing asked to destroy. Compact must
  // follow it, once no loop of this frame still holds pointers to dead objects.
  FlushDestroys();
  Compact();
  inFrame_ = false;
}

// ---------------------------------------------------------------------------------------------
// Time

float Time::deltaTime() {
  auto& t = Engine::Get().time();
  // In a fixed step the scale acts only as a switch: 0.5 still gives the full step, 0 gives 0.
  return t.inFixedStep ? kFixedDeltaTime * (t.timeScale > 0 ? 1.f : 0.f) : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Get().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Get().time().timeScale; }
// Negative scales become 0. The frame's own delta is already computed, so it changes only from the
// next frame.
void Time::SetTimeScale(float scale) { Engine::Get().time().timeScale = std::max(0.f, scale); }
double Time::time() { return Engine::Get().time().time; }
double Time::unscaledTime() { return Engine::Get().time().unscaledTime; }
uint64_t Time::frameCount() { return Engine::Get().time().frameCount; }
int Time::targetFrameRate() { return Engine::Get().time().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Engine::Get().time().targetFrameRate = fps; }

}  // namespace engine
