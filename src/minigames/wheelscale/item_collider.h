#pragma once
// A car's sensor for the objects of the track, by their tags: speed-up pads, stop zones, the
// end wall, the end of the road and windmills.

#include "engine/core/component.h"

namespace WheelScale {

class BaseCar;

class ItemCollider : public engine::Component {
 public:
  static constexpr const char* kSpeedupTag = "SpeedupItem";
  static constexpr const char* kStopZoneTag = "Checkpoint";
  static constexpr const char* kEndWallTag = "EndWall";
  static constexpr const char* kEndRoadTag = "EndRoad";
  static constexpr const char* kWindmillTag = "Windmill";
  static constexpr const char* kGreenMarkPath = "Canvas/imgGreen";
  // The windmill turns this many degrees per unit of the car's speed, and slows a fast car.
  static constexpr float kWindmillDegreesPerSpeed = -3.75f;
  static constexpr float kWindmillTurnSeconds = 0.5f;
  static constexpr float kWindmillSlowSpeed = 20.f;
  static constexpr float kWindmillSlowFactor = 0.88f;

  BaseCar* baseCar() const;
  void SetBaseCar(BaseCar* car);
  // The end of the road was reached (this sensor reacts to it once).
  bool isGameOver = false;

  void OnTriggerEnter(engine::Collider* other) override;

 private:
  engine::Ref<BaseCar> baseCar_;
};

}  // namespace WheelScale
