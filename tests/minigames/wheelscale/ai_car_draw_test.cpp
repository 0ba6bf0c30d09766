// The AI's car: drawn from the rows of the car table, whatever its ids, and from the fixed list
// without the table; a model without a template falls back to the player's.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "economy/config_mgr.h"
#include "engine/resources/assets.h"
#include "engine/testing/test_world.h"
#include "minigames/wheelscale/car_templates.h"
#include "minigames/wheelscale/wheel_scale_game_mgr.h"

namespace {

using WheelScale::WheelScaleGameMgr;

// The shipped tables with the car ids spread out (0, 7, 14, ...): ids are data.
std::filesystem::path TablesWithSpreadIds(const std::filesystem::path& dir) {
  const std::filesystem::path shipped = engine::AssetRoot();
  std::filesystem::create_directories(dir);
  // The whole tables folder is copied, so the load further down finds the other tables as shipped;
  // only the car table is rewritten.
  std::filesystem::copy(shipped / "tables", dir / "tables",
                        std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(shipped / "config.json", dir / "config.json");
  const std::filesystem::path cars = dir / "tables" / "table_car_Sheet.csv";
  std::ifstream in(cars);
  std::stringstream out;
  std::string line;
  // The first line goes through untouched: it holds column names, and std::stoi throws on text
  // that does not start with a number.
  std::getline(in, line);
  out << line << "\n";
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    const size_t comma = line.find(',');
    // Id 2 becomes 14 and the rest of the row, from the comma on, stays as it was. A row without a
    // comma would make substr throw.
    out << std::stoi(line.substr(0, comma)) * 7 << line.substr(comma) << "\n";
  }
  in.close();
  std::ofstream(cars) << out.str();
  return dir;
}

TEST(AICarDraw, EveryDrawIsACarOfTheTableEvenWhenItsIdsHaveGaps) {
  engine::TestWorld world;
  WheelScale::CarTemplates::Register({});
  const std::filesystem::path dir = TablesWithSpreadIds(world.dataDir() / "assets");
  auto config = std::make_unique<Rovanta::ConfigMgr>();
  std::string error;
  ASSERT_TRUE(config->Load(dir / "tables", dir / "config.json", &error)) << error;
  // 3 is no multiple of 7, so finding nothing shows that the rewritten table was loaded.
  ASSERT_EQ(config->GetCarInfoByID(3), nullptr) << "the ids are spread out";
  std::set<int> models;
  // The model number is the last two characters of the model string, so one ending in "07" gives
  // 7. This has to run before the move below empties config.
  for (const Rovanta::car& row : config->carList())
    models.insert(std::stoi(row.model.substr(row.model.size() - 2)));
  Rovanta::ConfigMgr::instance = std::move(config);

  std::set<int> drawn;
  // The set only grows, so many draws are needed to see every model: with ten equally likely ones,
  // 400 draws would miss a given one with a chance of 0.9^400.
  for (int i = 0; i < 400; ++i) drawn.insert(WheelScaleGameMgr::DrawAIModel(14));
  // Cleared before the check, so the altered table does not outlive this test in the shared
  // instance.
  Rovanta::ConfigMgr::instance.reset();
  EXPECT_EQ(drawn, models) << "every row can be drawn, and nothing else";
}

TEST(AICarDraw, WithoutTheTableTheFixedListIsDrawn) {
  engine::TestWorld world;
  WheelScale::CarTemplates::Register({});
  Rovanta::ConfigMgr::instance.reset();
  const std::set<int> list(std::begin(WheelScaleGameMgr::kFallbackModels),
                           std::end(WheelScaleGameMgr::kFallbackModels));
  std::set<int> drawn;
  for (int i = 0; i < 400; ++i) drawn.insert(WheelScaleGameMgr::DrawAIModel(14));
  EXPECT_EQ(drawn, list);
  for (int model : list)
    EXPECT_TRUE(engine::PrefabRegistry::Contains(WheelScaleGameMgr::CarPath(model))) << model;
  // A one-digit model is padded to two digits in the path.
  EXPECT_EQ(WheelScaleGameMgr::CarPath(7), "Prefabs/WheelScale/Car07_s");
}

}  // namespace
