/*
 * Keeps a mesh renderer listed in the render world while it is enabled, and replaces its shared
 * material with a private one on the first request.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_world.h"

namespace engine {

Material* MeshRenderer::material() {
  if (!ownsMaterial_) {
    // With nothing to clone, a default material is made, so the caller gets a usable pointer.
    sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return sharedMaterial.get();
}

void MeshRenderer::OnEnable() { RenderWorld::Add(RenderWorld::Get().meshRenderers, this); }

void MeshRenderer::OnDisable() {
  if (RenderWorld* w = RenderWorld::TryGet()) RenderWorld::Remove(w->meshRenderers, this);
}

}  // namespace engine
