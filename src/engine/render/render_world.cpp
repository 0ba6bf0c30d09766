/*
 * Both accessors look the lists up in the current engine on each call; no pointer is kept here.
 */
#include "engine/render/render_world.h"

#include "engine/core/engine.h"

namespace engine {

RenderWorld& RenderWorld::Get() { return Engine::Get().System<RenderWorld>(); }

RenderWorld* RenderWorld::TryGet() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<RenderWorld>() : nullptr;
}

}  // namespace engine
