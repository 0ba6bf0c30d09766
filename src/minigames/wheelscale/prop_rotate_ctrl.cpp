/*
 * Turns its object about the up axis by a fixed angle per frame, not scaled by frame time, with
 * the active scene's name choosing between world and own axis.
 */
#include "minigames/wheelscale/prop_rotate_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"

namespace WheelScale {

void PropRotateCtrl::Update() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  const bool worldUp = scene && scene->name() == kWorldUpScene;
  transform()->Rotate(engine::Vector3(0.f, 1.f, 0.f), speed,
                      worldUp ? engine::Space::World : engine::Space::Self);
}

}  // namespace WheelScale
