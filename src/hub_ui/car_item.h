#pragma once
// One row of the car shop: a car's icon, name and price, with the buy button; an owned car
// shows the owned mark instead.

#include <string>

#include "engine/sequence/sequence.h"
#include "hub_ui/car_row_base.h"

namespace Rovanta {

class UICarShopCtrl;

class CarItem : public CarRowBase {
 public:
  // Seconds the light sweep shows after a tap on buy.
  static constexpr float kFlowLightSeconds = 0.5f;

  engine::Ref<UICarShopCtrl> uiShopCtrl;
  engine::Ref<engine::GameObject> flowObj;  // the child "imgLight"
  std::string priceStr;                     // the car's price in plain digits

  CarItem() : CarRowBase("CarItem") {}

  void Init(const car& info, UICarShopCtrl* panel);
  void ChangeStutas();
  // The buy button: the press animation, then the purchase 0.2 s after the tap. Taps while a
  // purchase is under way are ignored, so one car is never paid twice.
  void OnBtnBuyClick();
  engine::Sequence PlayFlowLightFbx();
  bool purchasePending() const { return purchasePending_; }

  void Awake() override;
  // A purchase the player tapped for completes even if the panel closes during its animation.
  void OnDisable() override;

 private:
  void Purchase();

  bool purchasePending_ = false;
};

}  // namespace Rovanta
