#pragma once
// A train crossing the road on its track: it runs along its spawner's x axis at runSpeed and
// removes itself at the track's "StationEnd".

#include "engine/core/component.h"

namespace engine {
class Collider;
}

class EnemyTrain : public engine::Component {
 public:
  static constexpr const char* kTag = "EnemyTrain";
  static constexpr const char* kStationEndTag = "StationEnd";

  float acceleration = 0.1f;  // kept from the car's tuning; a train runs at runSpeed
  float limit = 30.f;
  float runSpeed = 5.f;

  void RunLogic();
  void OnCarEndReached() {}
  void HitToDie() {}

  void Update() override { RunLogic(); }
  void OnTriggerEnter(engine::Collider* other) override;
};
