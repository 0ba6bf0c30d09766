#pragma once
// Per-engine lists of what can be drawn (cameras, mesh renderers, lights, shadows, particles,
// trails), kept by the components themselves as they are enabled and disabled, so the renderer
// walks short lists instead of every component.

#include <algorithm>
#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Camera;
class MeshRenderer;
class DirectionalLight;
class BlobShadow;
class ParticleSystem;
class TrailRenderer;

class RenderWorld : public EngineSystem {
 public:
  // The current engine's lists (made on first use).
  static RenderWorld& Get();
  // Null when there is no engine or it has no lists yet (removal needs none).
  static RenderWorld* TryGet();

  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> meshRenderers;
  std::vector<DirectionalLight*> lights;
  std::vector<BlobShadow*> shadows;
  std::vector<ParticleSystem*> particleSystems;
  std::vector<TrailRenderer*> trails;

  template <typename T>
  static void Add(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <typename T>
  static void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
  }
};

}  // namespace engine
