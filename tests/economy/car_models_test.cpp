// A car of the table as a 3D model and a body: the number its model path ends in and the table's
// body type, the one answer the hub and every mini-game draw the player's car from.

#include "economy/car_models.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/config_mgr.h"

namespace {

using Rovanta::car;
using Rovanta::CarModels;
using Rovanta::ConfigMgr;

TEST(CarModels, TheModelIsTheTwoDigitsThePathEndsIn) {
  struct Case {
    const char* path;
    int model;
  } cases[] = {{"Prefabs/Cars/Car07", 7}, {"Prefabs/Cars/Car20", 20}, {"Car7", 0}, {"", 0},
               {"Prefabs/Cars/CarXY", 0}};
  for (const Case& c : cases) {
    car row;
    row.model = c.path;
    EXPECT_EQ(CarModels::ModelNumber(row), c.model) << c.path;
  }
}

TEST(CarModels, TheBodyIsTheTablesTypeAndBodiesInTurnOnlyWithoutARow) {
  // Without tables: the bodies in turn.
  EXPECT_EQ(CarModels::BodyTypeOf(1), 1);
  EXPECT_EQ(CarModels::BodyTypeOf(6), 2);
  EXPECT_TRUE(CarModels::TableModels().empty());

  std::string error;
  ASSERT_TRUE(ConfigMgr::Init(&error)) << error;
  int differs = 0;
  for (const car& row : ConfigMgr::instance->carList()) {
    const int model = CarModels::ModelNumber(row);
    EXPECT_EQ(CarModels::BodyTypeOf(model), row.type) << row.model;
    if (row.type != 1 + (model - 1) % 4) ++differs;
  }
  // The shipped table does not give the bodies in turn: reading it matters.
  EXPECT_GT(differs, 0);
  EXPECT_EQ(CarModels::TableModels().size(), ConfigMgr::instance->carList().size());
  EXPECT_EQ(CarModels::BodyTypeOf(99), 1 + (99 - 1) % 4) << "a model the table lacks";
  ConfigMgr::instance.reset();
}

}  // namespace
