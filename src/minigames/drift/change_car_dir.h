#pragma once
// The corner trigger: a car tagged "Player" that enters it learns the corner's turning side and
// the road's heading after the corner (Euler angles, degrees, signed so that the drift's
// overshoot lies beyond the turn).

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/drift/car_state.h"

class ChangeCarDir : public engine::Component {
 public:
  CarMoveDir m_carMoveDir = CarMoveDir::Null;
  engine::Vector3 m_CarMoveFoward{0.f};

  void OnTriggerEnter(engine::Collider* other) override;
};
