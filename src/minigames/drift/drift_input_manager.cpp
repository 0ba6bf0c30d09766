#include "minigames/drift/drift_input_manager.h"

#include "engine/input/input.h"
#include "engine/physics/racing/actor_input.h"
#include "minigames/common/mini_game_host.h"
#include "minigames/common/input_gate.h"
#include "minigames/drift/game_manager.h"

InputManager* InputManager::Current() {
  return dynamic_cast<InputManager*>(engine::InputManager::instance());
}

float InputManager::SteeringFor(CarMoveDir side, CarState phase) {
  if (side == CarMoveDir::Null || phase == CarState::Null) return 0.f;
  const float rotate = side == CarMoveDir::Left ? -1.f : 1.f;
  return phase == CarState::Rotate ? rotate : -rotate;
}

void InputManager::GameReset() {
  engine::InputManager::GameReset();
  m_carMoveDir = CarMoveDir::Null;
  m_carState = CarState::Null;
  pendingMoveDir = CarMoveDir::Null;
}

void InputManager::SetCornerSide(CarMoveDir side, bool drifting) {
  // Switching sides in the middle of a swing would steer the car away from the heading it is
  // swinging to, so it would never reach it and spin on until it fell off the road.
  if (drifting) {
    pendingMoveDir = side;
  } else {
    m_carMoveDir = side;
    pendingMoveDir = CarMoveDir::Null;
  }
}

void InputManager::DriftEnded() {
  if (pendingMoveDir != CarMoveDir::Null) m_carMoveDir = pendingMoveDir;
  pendingMoveDir = CarMoveDir::Null;
}

void InputManager::HandInput(int, engine::ActorInput& actor, const engine::ActorInputState&,
                             const engine::ActorInputState&) {
  const gameDirft::GameManager* game = gameDirft::GameManager::m_Instance;
  if (!game || game->m_gameState != gameDirft::GameState::RunGame) return;
  // A press that began on the panel is no tap on the road (the gate says so). It must not stop
  // the steering from following the drift's phase, though: a drift's last steering would
  // otherwise keep the smoke, the marks and the squeal running down the straight.
  if (minigames::InputGate::Down() && m_carState == CarState::Null) m_carState = CarState::Rotate;
  if (m_carMoveDir == CarMoveDir::Null) return;
  actor.HorizontalPosition(SteeringFor(m_carMoveDir, m_carState));
}
