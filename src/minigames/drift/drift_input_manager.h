#pragma once
// The drift race's input manager: every frame it hands the registered car (the player's) the
// steering of the drift rule instead of an axis. A tap arms the drift; the corner's side and the
// drift's phase pick the steering. Its class name in the scene is `InputManager`.

#include "engine/physics/racing/input_manager.h"
#include "minigames/drift/car_state.h"

class InputManager : public engine::InputManager {
 public:
  CarMoveDir m_carMoveDir = CarMoveDir::Null;
  CarState m_carState = CarState::Null;
  // A corner's side met while a drift was swinging, taken up when that drift ends.
  CarMoveDir pendingMoveDir = CarMoveDir::Null;

  // A corner trigger's side: at once between drifts; during a drift, once it has ended.
  void SetCornerSide(CarMoveDir side, bool drifting);
  // The drift has settled: a side met during it becomes the current one.
  void DriftEnded();

  // The scene's drift input manager, or nullptr.
  static InputManager* Current();
  // The steering the table gives a side in a phase: 0, -1 or +1.
  static float SteeringFor(CarMoveDir side, CarState phase);

  // Drift phase and corner side back to none, and every slot's controls released.
  void GameReset() override;

 protected:
  void HandInput(int id, engine::ActorInput& actor, const engine::ActorInputState& now,
                 const engine::ActorInputState& before) override;
};

using DriftInputManager = InputManager;
