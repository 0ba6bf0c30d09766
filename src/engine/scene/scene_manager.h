#pragma once
// The build list (scenes by index and name) and loading: at once, at the end of the frame, or
// in the background over several frames with held activation.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/scene.h"

namespace engine {

class Component;

// What a scene builder gets: it creates objects directly, or splits its work into steps that an
// asynchronous load runs one per frame (so the loading bar shows real progress).
class SceneBuild {
 public:
  void Step(std::function<void()> step) { steps_.push_back(std::move(step)); }

 private:
  friend class SceneManager;
  std::vector<std::function<void()>> steps_;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

// Handle of a background load. progress reaches 0.9 when everything is built and holds there
// until allowSceneActivation is true; then the scene activates and isDone turns true.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();

  // The build list of the current engine.
  static void Register(int buildIndex, std::string name, SceneBuilder builder);
  static int sceneCountInBuildSettings();
  static int BuildIndexOf(const std::string& name);

  // Replaces the active scene at the end of this frame.
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  // Builds and activates a scene now (start-up, tests). Not from inside a frame.
  static bool LoadSceneImmediate(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static Scene* persistentScene();

  // The engine's hooks.
  Scene* buildTarget() const { return buildTarget_; }
  Scene* activeScene() const { return active_; }
  Scene* persistent() const { return persistent_.get(); }
  // Step 8 of the frame: pending loads advance and activate.
  void Process();
  // Unloads the active scene's objects (engine shutdown).
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  struct Load {
    int buildIndex = -1;
    std::shared_ptr<AsyncOperation> op;  // null for a load at the end of the frame
    std::unique_ptr<Scene> scene;
    std::vector<std::function<void()>> steps;
    std::vector<Ref<Component>> awakes;  // Awakes held for the activation
    size_t nextStep = 0;
    bool started = false;
  };

  static SceneManager& Current();
  bool Valid(int buildIndex) const;
  void Begin(Load& load);
  void RunStep(Load& load);
  void Activate(Load& load);

  std::vector<Entry> buildList_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  Scene* buildTarget_ = nullptr;
  std::vector<Load> pending_;
};

}  // namespace engine
