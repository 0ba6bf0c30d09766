#pragma once
// What a car shop row and an upgrade row have in common: the car they show (icon and name), the
// buy button found on Awake with its resting place, the button's press animation and lookups of
// the row's named parts.

#include <functional>

#include "economy/car.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class RectTransform;
}

namespace Rovanta {

class CarRowBase : public engine::Component {
 public:
  car CurCarInfo;
  engine::Ref<engine::RectTransform> buyRectTrm;  // the child "BtnBuy"
  float y = 0;                                    // the buy button's resting anchored y
  float scale = 1;                                // the buy button's resting x scale

  void DelayAction(float dTime, std::function<void()> CallBack);

  void Awake() override;

 protected:
  // rowName names the row class in the log.
  explicit CarRowBase(const char* rowName) : rowName_(rowName) {}

  // Takes the car and shows its icon and name.
  void ShowCar(const car& info);
  bool Owned() const;
  // The buy button sinks and shrinks for a moment, then returns. atBottom runs once it has sunk,
  // returned once it is back; neither runs if the row or its button is gone by then. Without a
  // buy button nothing happens.
  void PlayPress(std::function<void()> atBottom, std::function<void()> returned);
  engine::GameObject* Part(const char* name) const;
  void Show(const char* name, bool active) const;

 private:
  const char* rowName_;
};

}  // namespace Rovanta
