#pragma once
// The operations through which an InputManager or a VehicleAI drives an actor (a race car). Each
// does nothing unless the actor overrides it.

#include "engine/math/math.h"

namespace engine {

class ActorInput {
 public:
  virtual ~ActorInput() = default;

  virtual void MainActionPressed() {}
  virtual void MainActionDown() {}  // every frame while held
  virtual void MainActionReleased() {}
  virtual void AltActionPressed() {}
  virtual void AltActionDown() {}
  virtual void AltActionReleased() {}
  virtual void RespawnActionPressed() {}
  virtual void RespawnActionDown() {}
  virtual void RespawnActionReleased() {}
  virtual void LeftPressed() {}
  virtual void RightPressed() {}
  virtual void UpPressed() {}
  virtual void DownPressed() {}
  virtual void LeftReleased() {}
  virtual void RightReleased() {}
  virtual void UpReleased() {}
  virtual void DownReleased() {}
  virtual void MobileJoystickPosition(Vector2 position) {}
  // Steering, −1 (left) … 1 (right).
  virtual void HorizontalPosition(float value) {}
  // Gas, −1 (back) … 1 (forward).
  virtual void VerticalPosition(float value) {}
};

}  // namespace engine
