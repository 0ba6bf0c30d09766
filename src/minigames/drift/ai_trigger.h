#pragma once
// The trigger volume round a rival car: the player's car running into it shoves the rival away.
// TipsTrigger marks the place on the road where the first-corner tip shows.

#include "engine/core/component.h"

class CarController;

namespace gameDirft {

class AITrigger : public engine::Component {
 public:
  // Impulse strength, a whole number drawn from [kShoveMin, kShoveMax).
  static constexpr int kShoveMin = 500;
  static constexpr int kShoveMax = 600;

  engine::Ref<CarController> m_carController;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

class TipsTrigger : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace gameDirft
