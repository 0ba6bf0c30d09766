/*
 * Turns the sensor's trigger contacts into the parent car's IsReduceSpeed flag: enter records each
 * tagged collider, stay sets the flag, and exit clears it once the record is empty. Awake looks
 * the parent's EnemyCar up once; without one, contacts set nothing.
 */
#include "minigames/pickup/ai_trigger.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "minigames/pickup/enemy_car.h"

void AITrigger::Awake() {
  if (engine::Transform* parent = transform()->parent()) {
    m_enemyCar = parent->gameObject()->GetComponent<EnemyCar>();
  }
}

void AITrigger::OnTriggerEnter(engine::Collider* other) {
  if (other && other->gameObject()->CompareTag(EnemyCar::kTag)) inside_.push_back(other);
}

void AITrigger::OnTriggerStay(engine::Collider* other) {
  if (!other || !m_enemyCar) return;
  m_enemyCar->IsReduceSpeed = other->gameObject()->CompareTag(EnemyCar::kTag);
}

void AITrigger::OnTriggerExit(engine::Collider* other) {
  // Without this the rival would crawl for good behind a car that has long gone.
  std::erase_if(inside_, [other](const engine::Ref<engine::Collider>& c) { return !c || c.get() == other; });
  if (inside_.empty() && m_enemyCar) m_enemyCar->IsReduceSpeed = false;
}

// Contacts recorded before a disable must not hold the flag afterwards.
void AITrigger::OnDisable() {
  inside_.clear();
  if (m_enemyCar) m_enemyCar->IsReduceSpeed = false;
}
