#pragma once
// The finish line's trigger volume: the player's car crossing it wins the race; rivals pass
// through.

#include "engine/core/component.h"

namespace GameBallRace {

class EndTrigger : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace GameBallRace
