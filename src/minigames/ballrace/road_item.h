#pragma once
// One chunk of the road: of its candidate obstacles, ramps and pads it shows one, picked at
// random when the chunk is made, and it holds the finish line, hidden unless this is the finish
// chunk.

#include <vector>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace GameBallRace {

class RoadItem : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> m_Obstacles;
  engine::Ref<engine::GameObject> m_End;

  void Awake() override;
  // Shows one candidate, drawn at random, and hides the others.
  void UpdateItem();
  void HideAllItem();
  // The candidate on show; nullptr when none is.
  engine::GameObject* ShownItem() const;
};

}  // namespace GameBallRace
