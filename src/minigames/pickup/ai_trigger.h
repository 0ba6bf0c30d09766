#pragma once
// The rival's forward sensor: while a car is in front of it, the rival slows to its runSpeed.
// The slow-down ends when the sensor holds no car any more.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class Collider;
}

class EnemyCar;

class AITrigger : public engine::Component {
 public:
  engine::Ref<EnemyCar> m_enemyCar;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnDisable() override;

 private:
  // Cars inside the sensor now; the flag follows the last report while any is there.
  std::vector<engine::Ref<engine::Collider>> inside_;
};
