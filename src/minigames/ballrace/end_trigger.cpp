/*
 * Ends the race as won when the player's car enters the trigger. The tag is checked on the
 * rigidbody's object, since the touching collider may sit on a child of the car.
 */
#include "minigames/ballrace/end_trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "minigames/ballrace/game_manager.h"

namespace GameBallRace {

void EndTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  const engine::Rigidbody* body = other->attachedRigidbody();
  const engine::GameObject* car = body ? body->gameObject() : other->gameObject();
  if (!car->CompareTag(GameManager::kPlayerTag)) return;
  GameManager* manager = GameManager::m_Instance;
  if (!manager) return;
  manager->LevelWin();
  manager->GameOver(true);
}

}  // namespace GameBallRace
