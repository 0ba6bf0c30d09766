/*
 * Adds up game time each frame and, once delayTime is reached, switches off a recycled object or
 * destroys any other.
 */
#include "hub/auto_destroy_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace Rovanta {

void AutoDestroyCtrl::OnEnable() {
  if (recycle) timer = 0;
}

void AutoDestroyCtrl::Update() {
  timer += engine::Time::deltaTime();
  if (timer < delayTime) return;
  if (recycle) {
    gameObject()->SetActive(false);
  } else {
    engine::Destroy(gameObject());
  }
}

}  // namespace Rovanta
