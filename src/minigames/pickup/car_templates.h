#pragma once
// The pick-up run's vehicle templates: the player's cars (one per hub car model, in model
// order, so the player drives a model of their best hub car), the traffic cars the rival is
// drawn from too, and the train.

#include <vector>

#include "engine/core/prefab.h"
#include "engine/math/math.h"
#include "engine/render/car_model_builder.h"
#include "minigames/pickup/prefab_manager.h"

namespace PickMeUp {

class CarTemplates {
 public:
  // Body types of the hub's models by model number (model 1 first), as the host's car table
  // gives them; models the table skips are sedans, and one sedan stands in without the tables.
  static std::vector<engine::CarBodyType> HubModels();
  static std::vector<PlayerData> PlayerCars();
  static engine::Prefab PlayerCar(engine::CarBodyType type, const engine::Vector4& paint);
  static std::vector<engine::Prefab> TrafficCars();
  static engine::Prefab TrafficCar(engine::CarBodyType type, const engine::Vector4& paint);
  // Marks a traffic car as the rival: a red ring on the road under it and a red flag over its
  // roof, so that the one car racing the player is told from the traffic at a glance.
  static void MarkRival(engine::GameObject& car);
  // At night the player's car is drawn in its own paint, unshaded, so that it stays brighter
  // than the dark road; by day it takes the scene's light like every car.
  static void LightUp(engine::GameObject& car, bool night);
  // A train of an engine and `cars` carriages, front at local z = 0, running towards +z.
  static engine::Prefab Train(int cars);
  static float TrainLength(int cars);
  static engine::Prefab DecelerationTrigger();
};

}  // namespace PickMeUp
