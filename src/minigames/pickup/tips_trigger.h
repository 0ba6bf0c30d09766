#pragma once
// A hint trigger on the road: the player's car driving in switches the panel's hint.

#include "engine/core/component.h"

namespace engine {
class Collider;
}

namespace PickMeUp {

enum class TipsState {
  GameStart = 0,
  GameHideCar = 1,
};

class TipsTrigger : public engine::Component {
 public:
  TipsState m_tipsState = TipsState::GameStart;

  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace PickMeUp
