#include "hub/auto_destroy_ctrl.h"

#include "engine/core/game_object.h"
#include "engine/time/time.h"

namespace Rovanta {

void AutoDestroyCtrl::Update() {
  timer += engine::Time::deltaTime();
  if (timer >= delayTime) engine::Destroy(gameObject());
}

}  // namespace Rovanta
