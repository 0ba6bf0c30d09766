#pragma once
// A slow pad with two looks: the ready look until a car has run over it, then the used look.

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class BtnReduceTrigger : public engine::Component {
 public:
  engine::Ref<engine::GameObject> m_goAddSpeed;     // ready look
  engine::Ref<engine::GameObject> m_goReduceSpeed;  // used look

  void Start() override;
  // Swaps the two looks.
  void OnTriggerBtnReduce();
};
