#pragma once
// The player's wheel-scale car: the shared driving behaviour; its wheels are sized by the game
// manager from the player's finger.

#include "minigames/wheelscale/base_car.h"

namespace WheelScale {

class ItemCollider;

class CarCtrl : public BaseCar {
 public:
  engine::Ref<engine::WheelVehicle> m_PlayerCar;
  engine::Ref<WheelScale::ItemCollider> ItemCollider;

  void Awake() override;
};

}  // namespace WheelScale
