#pragma once
// The corner trigger: a car tagged "Player" that enters it learns the corner's turning side and
// the road's heading after the corner (Euler angles, degrees, signed so that the drift's
// overshoot lies beyond the turn), and where the corner is: its point, the road's direction
// into it and how far it turns, so that a drift tapped early waits for the place where its swing
// carries the car round.

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/drift/car_state.h"

class ChangeCarDir : public engine::Component {
 public:
  CarMoveDir m_carMoveDir = CarMoveDir::Null;
  engine::Vector3 m_CarMoveFoward{0.f};
  engine::Vector3 m_v3CornerPoint{0.f};
  engine::Vector3 m_v3CornerIn{0.f, 0.f, 1.f};
  float m_fTurn = 90.f;

  void OnTriggerEnter(engine::Collider* other) override;
};
