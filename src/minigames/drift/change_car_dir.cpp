/*
 * Hands a corner's side, heading and geometry to the entering car and the input manager, taking
 * effect at once between drifts and waiting as the next corner during one.
 */
#include "minigames/drift/change_car_dir.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "minigames/drift/car_controller.h"
#include "minigames/drift/drift_input_manager.h"

void ChangeCarDir::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  const engine::Rigidbody* body = other->attachedRigidbody();
  auto* car = body ? body->GetComponent<CarController>() : other->GetComponent<CarController>();
  if (InputManager* input = InputManager::Current()) {
    input->SetCornerSide(m_carMoveDir, car && !car->isReset);
  }
  if (!car) return;
  const CarController::Corner corner{m_v3CornerPoint, m_v3CornerIn, m_fTurn, true};
  car->m_v3carEndMoveDir = m_CarMoveFoward;
  car->cornerNext = corner;
  // During a swing the last heading stays put, because StartDirft still aims at it.
  if (car->isReset) {
    car->m_v3carEndMoveDirLast = m_CarMoveFoward;
    car->cornerLast = corner;
  }
}
