#pragma once
// The wheel-scale cars: one template per car model at "Prefabs/WheelScale/Car" + NN + "_s", the
// hub's low-poly model drawn six times its size on a four-wheel vehicle. The body collider
// ("Colliders/Body") carries the painted body, so the body rides higher with the wheels; the
// wheel meshes are separate so that they grow in diameter only.

#include <map>

#include "engine/render/car_model_builder.h"

namespace engine {
class GameObject;
}

namespace WheelScale {

class CarTemplates {
 public:
  // Models registered: every model number of the car table, and those the AI may draw without
  // the table.
  static constexpr int kFirstModel = 1;
  static constexpr int kLastModel = 25;
  static constexpr float kModelScale = 6.f;
  static constexpr float kMass = 1000.f;
  static constexpr float kTopSpeed = 380.f;   // units per second
  static constexpr float kTorque = 320000.f;  // shared by the four wheels
  static constexpr float kTractionControl = 0.2f;

  // Registers the templates once per process; body types come from `bodyTypeByModel` where it
  // names the model (the car table's `type`), else they cycle through the four.
  static void Register(const std::map<int, int>& bodyTypeByModel);
  static engine::CarBodyType BodyTypeOf(int model, const std::map<int, int>& bodyTypeByModel);
  // A bright ring on the ground around the player's car, so it reads at a glance whatever its
  // paint.
  static void AddPlayerMark(engine::GameObject& car);
};

}  // namespace WheelScale
