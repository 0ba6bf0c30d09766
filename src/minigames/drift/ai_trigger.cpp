/*
 * Two trigger volumes that react to a collider tagged "Player": one pushes the rival car away
 * while the race is running, the other asks the GameManager for the first-corner tip.
 */
#include "minigames/drift/ai_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "minigames/drift/car_controller.h"
#include "minigames/drift/drift_sound.h"
#include "minigames/drift/game_manager.h"

namespace gameDirft {

void AITrigger::Start() {
  // Searches the parents only when the scene has not set the car.
  if (!m_carController) m_carController = GetComponentInParent<CarController>();
}

void AITrigger::OnTriggerEnter(engine::Collider* other) {
  const GameManager* game = GameManager::m_Instance;
  if (!other || !other->CompareTag("Player") || !game || game->m_gameState != GameState::RunGame) {
    return;
  }
  CarController* rival = m_carController;
  engine::Rigidbody* body = rival ? rival->_rigidbody.get() : nullptr;
  if (!body) return;
  // Points from the player's collider to the rival, so the impulse drives the rival away.
  engine::Vector3 away = rival->transform()->position() - other->transform()->position();
  // This compares the squared distance: closer than 0.0001 there is no usable direction to
  // normalize.
  if (glm::dot(away, away) < 1e-8f) return;
  const auto strength = static_cast<float>(engine::Random::Range(kShoveMin, kShoveMax));
  body->AddForce(engine::Normalized(away) * strength, engine::ForceMode::Impulse);
  DriftSound::Play(DriftSound::Event::Shove);
}

void TipsTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (GameManager* game = GameManager::m_Instance) game->ShowFirstCornerTip();
}

}  // namespace gameDirft
