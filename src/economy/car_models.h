#pragma once
// Which 3D model and body a car of the table has: the model number its model path ends in
// ("Prefabs/Cars/Car07" is model 7) and the table's body `type`. Every game that shows the
// player's car asks here, so the hub and the mini-games draw the same body for one car.

#include <vector>

#include "economy/car.h"

namespace Rovanta {

struct CarModel {
  int model = 0;     // 0: the model path ends in no number
  int bodyType = 0;  // the table's `type`, 1 to 4
};

class CarModels {
 public:
  static constexpr int kBodyTypes = 4;

  // The two digits that end the row's model path; 0 when they are not digits.
  static int ModelNumber(const car& row);
  static CarModel Of(const car& row);
  // The model number of the player's best owned car; 0 without player data.
  static int BestOwnedModel();
  // The body of model `model` in the loaded car table; a model the table lacks (or no table)
  // takes the bodies in turn, 1 + (model - 1) % 4.
  static int BodyTypeOf(int model);
  // The model numbers of the loaded table's rows, in row order; empty without the tables.
  static std::vector<int> TableModels();
};

}  // namespace Rovanta
