/*
 * Keeps the list of scene builders and swaps scenes by running them. The static calls work on the
 * current engine's instance: Register fills the list, LoadScene and LoadSceneAsync only queue a
 * load, and Process later works on the front of that queue. Begin runs the builder, RunStep runs
 * one of the steps it left, and Activate unloads the old scene and makes the new one active.
 * LoadSceneImmediate goes through the same three stages without the queue.
 */
#include "engine/scene/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad", true)) {
  // This scene does not pass through Activate, so it is marked loaded here; being outside loaded_,
  // it also stays when scenes are replaced.
  persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Current() { return Engine::Get().scenes(); }

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
  auto& sm = Current();
  if (buildIndex < 0) return;
  // Indices may come in any order: registering 3 first makes four entries, and 0 to 2 have no
  // builder, which Valid rejects.
  if (static_cast<size_t>(buildIndex) >= sm.buildList_.size()) sm.buildList_.resize(buildIndex + 1);
  sm.buildList_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Current().buildList_.size()); }

int SceneManager::BuildIndexOf(const std::string& name) {
  auto& list = Current().buildList_;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].builder && list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

bool SceneManager::Valid(int buildIndex) const {
  return buildIndex >= 0 && static_cast<size_t>(buildIndex) < buildList_.size() &&
         buildList_[buildIndex].builder;
}

void SceneManager::LoadScene(int buildIndex) {
  auto& sm = Current();
  if (!sm.Valid(buildIndex)) {
    LogError("LoadScene: no scene {} in the build list", buildIndex);
    return;
  }
  Load load;
  load.buildIndex = buildIndex;
  sm.pending_.push_back(std::move(load));
}

void SceneManager::LoadScene(const std::string& name) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    LogError("LoadScene: no scene named '{}'", name);
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  auto& sm = Current();
  auto op = std::make_shared<AsyncOperation>();
  if (!sm.Valid(buildIndex)) {
    LogError("LoadSceneAsync: no scene {} in the build list", buildIndex);
    return op;  // never progresses, like a failed load
  }
  Load load;
  load.buildIndex = buildIndex;
  load.op = op;
  sm.pending_.push_back(std::move(load));
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  // An unknown name becomes -1, which Valid refuses, so the caller still gets a handle, one that
  // stays at 0.
  return LoadSceneAsync(BuildIndexOf(name));
}

bool SceneManager::LoadSceneImmediate(int buildIndex) {
  auto& sm = Current();
  if (!sm.Valid(buildIndex)) {
    LogError("LoadSceneImmediate: no scene {} in the build list", buildIndex);
    return false;
  }
  Load load;
  load.buildIndex = buildIndex;
  sm.Begin(load);
  while (load.nextStep < load.steps.size()) sm.RunStep(load);
  sm.Activate(load);
  return true;
}

Scene* SceneManager::GetActiveScene() { return Current().active_; }

Scene* SceneManager::persistentScene() { return Current().persistent_.get(); }

void SceneManager::Begin(Load& load) {
  load.started = true;
  const Entry& entry = buildList_[load.buildIndex];
  load.scene = std::make_unique<Scene>(load.buildIndex, entry.name, false);
  SceneBuild build;
  // The builder's own body counts as the first step.
  buildTarget_ = load.scene.get();
  Engine::Get().BeginBuild();
  entry.builder(build);
  Engine::Get().EndBuild();
  buildTarget_ = nullptr;
  // Kept with the load rather than run now, since the scene may activate many frames later.
  auto held = Engine::Get().TakeDeferredAwakes();
  load.awakes.insert(load.awakes.end(), held.begin(), held.end());
  load.steps = std::move(build.steps_);
}

void SceneManager::RunStep(Load& load) {
  buildTarget_ = load.scene.get();
  Engine::Get().BeginBuild();
  load.steps[load.nextStep++]();
  Engine::Get().EndBuild();
  buildTarget_ = nullptr;
  auto held = Engine::Get().TakeDeferredAwakes();
  load.awakes.insert(load.awakes.end(), held.begin(), held.end());
}

// The order matters: the old scene's objects go first, then active_ is set, so the held Awakes
// already find the new scene through GetActiveScene. The handle turns done last, after those
// Awakes have run.
void SceneManager::Activate(Load& load) {
  auto& engine = Engine::Get();
  for (auto& s : loaded_) {
    if (s->loaded_) {
      engine.ForEachSystem([](EngineSystem& system) { system.SceneUnloading(); });
      engine.UnloadSceneObjects(s.get());
      s->loaded_ = false;
    }
  }
  loaded_.clear();
  Scene* scene = load.scene.get();
  loaded_.push_back(std::move(load.scene));
  scene->loaded_ = true;
  active_ = scene;
  engine.ForEachSystem([](EngineSystem& system) { system.SceneActivated(); });
  engine.RunDeferredAwakes(load.awakes);
  if (load.op) {
    load.op->progress_ = 1.f;
    load.op->done_ = true;
  }
}

void SceneManager::Process() {
  if (pending_.empty()) return;
  // Only the front load advances, so a background load held by allowSceneActivation keeps the ones
  // behind it waiting.
  Load& load = pending_.front();
  if (!load.op) {
    // A plain load builds and activates in one go.
    Begin(load);
    while (load.nextStep < load.steps.size()) RunStep(load);
    Activate(load);
    pending_.erase(pending_.begin());
    return;
  }
  // A background load does one step of work per frame.
  if (!load.started) {
    Begin(load);
  } else if (load.nextStep < load.steps.size()) {
    RunStep(load);
  }
  // With three steps the total is 4 and progress goes 0.225, 0.45, 0.675, 0.9 over four calls;
  // with no steps it is 0.9 after the first.
  size_t total = load.steps.size() + 1;
  size_t done = load.nextStep + 1;
  // Exactly 0.9 once everything is built: callers wait for that value.
  load.op->progress_ =
      done == total ? 0.9f : 0.9f * static_cast<float>(done) / static_cast<float>(total);
  // Tested again at every call, so a caller can release a finished load later.
  if (done == total && load.op->allowSceneActivation) {
    Activate(load);
    pending_.erase(pending_.begin());
  }
}

void SceneManager::UnloadAll() {
  auto& engine = Engine::Get();
  for (auto& s : loaded_) {
    if (s->loaded_) engine.UnloadSceneObjects(s.get());
    s->loaded_ = false;
  }
  loaded_.clear();
  active_ = nullptr;
  for (auto& load : pending_) {
    // A load that has begun already has a scene that was never activated; one still waiting its
    // turn has none yet.
    if (load.scene) engine.UnloadSceneObjects(load.scene.get());
  }
  pending_.clear();
}

}  // namespace engine
