/*
 * Keeps the render world's light list matched to the enabled lights: OnEnable adds this one and
 * OnDisable removes it.
 */
#include "engine/render/directional_light.h"

#include "engine/core/transform.h"
#include "engine/render/render_world.h"

namespace engine {

Vector3 DirectionalLight::direction() const { return Normalized(transform()->forward()); }

void DirectionalLight::OnEnable() { RenderWorld::Add(RenderWorld::Get().lights, this); }

void DirectionalLight::OnDisable() {
  // TryGet may give null, in which case there is no list to leave.
  if (RenderWorld* w = RenderWorld::TryGet()) RenderWorld::Remove(w->lights, this);
}

}  // namespace engine
