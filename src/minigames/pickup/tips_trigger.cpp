/*
 * Passes this trigger's hint state to the race panel when a collider tagged as the player's car
 * enters; without a game manager or panel nothing happens.
 */
#include "minigames/pickup/tips_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/player_controller.h"
#include "minigames/pickup/ui_pick_me_up.h"

namespace PickMeUp {

void TipsTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(PlayerController::kTag)) return;
  GameManager* manager = GameManager::m_Instance;
  if (manager && manager->m_uiPickMeUp) manager->m_uiPickMeUp->m_tipsState = m_tipsState;
}

}  // namespace PickMeUp
