#pragma once
// A service the frame loop drives (physics, tweens, input, rendering, audio). Each module makes
// its own with Engine::System<T>(); the loop calls the hooks in the order systems were made.

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1: platform events into input.
  virtual void BeginFrame() {}
  // Step 3, once per fixed step, after every FixedUpdate.
  virtual void FixedStep(float dt) {}
  // Step 5, after sequences: tweens and other animation on scaled and real time.
  virtual void Animate(float dt, float unscaledDt) {}
  // Step 7.
  virtual void Render() {}
  // Step 8, after deferred destroys.
  virtual void EndFrame() {}
  // A scene is about to be unloaded (its objects are still there).
  virtual void SceneUnloading() {}
  // A newly loaded scene has been activated.
  virtual void SceneActivated() {}
};

}  // namespace engine
