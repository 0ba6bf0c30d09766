/*
 * Keeps the component in the render world's shadow list while enabled; disabling tolerates a
 * render world that is absent.
 */
#include "engine/render/blob_shadow.h"

#include "engine/render/render_world.h"

namespace engine {

void BlobShadow::OnEnable() { RenderWorld::Add(RenderWorld::Get().shadows, this); }

void BlobShadow::OnDisable() {
  if (RenderWorld* w = RenderWorld::TryGet()) RenderWorld::Remove(w->shadows, this);
}

}  // namespace engine
