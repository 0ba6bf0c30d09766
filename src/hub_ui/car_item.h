#pragma once
// One row of the car shop: a car's icon, name and price, with the buy button; an owned car
// shows the owned mark instead.

#include <functional>
#include <string>

#include "economy/car.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class RectTransform;
}

namespace Rovanta {

class UICarShopCtrl;

class CarItem : public engine::Component {
 public:
  // Seconds the light sweep shows after a tap on buy.
  static constexpr float kFlowLightSeconds = 0.5f;

  car CurCarInfo;
  engine::Ref<UICarShopCtrl> uiShopCtrl;
  engine::Ref<engine::RectTransform> buyRectTrm;  // the child "BtnBuy"
  engine::Ref<engine::GameObject> flowObj;        // the child "imgLight"
  float y = 0;
  float scale = 1;
  std::string priceStr;  // the car's price in plain digits

  void Init(const car& info, UICarShopCtrl* panel);
  void ChangeStutas();
  // The buy button: the press animation, then the purchase 0.2 s after the tap. Taps while a
  // purchase is under way are ignored, so one car is never paid twice.
  void OnBtnBuyClick();
  engine::Sequence PlayFlowLightFbx();
  void DelayAction(float dTime, std::function<void()> CallBack);
  bool purchasePending() const { return purchasePending_; }

  void Awake() override;
  // A purchase the player tapped for completes even if the panel closes during its animation.
  void OnDisable() override;

 private:
  void Purchase();
  bool Owned() const;
  engine::GameObject* Part(const char* name) const;
  void Show(const char* name, bool active) const;

  bool purchasePending_ = false;
};

}  // namespace Rovanta
