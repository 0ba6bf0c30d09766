/*
 * Readies the player's car at Awake: finds its driving parts and links its trigger sensor to it.
 */
#include "minigames/wheelscale/car_ctrl.h"

#include "minigames/wheelscale/item_collider.h"

namespace WheelScale {

void CarCtrl::Awake() {
  Init();
  m_PlayerCar = m_Car;
  ItemCollider = GetComponentInChildren<WheelScale::ItemCollider>(true);
  if (WheelScale::ItemCollider* sensor = ItemCollider) sensor->SetBaseCar(this);
}

}  // namespace WheelScale
