// The balance simulator against the game: one scripted hour played by rovanta_balance and by
// the rovanta binary itself (a scenario of real taps), from the same fresh stores, must leave
// the same gold, cars and levels. The hour has car purchases, upgrade-all in every panel and a
// time away whose offline income is taken.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"

namespace {

namespace fs = std::filesystem;

constexpr long kHour = 60 * 60 * 60;  // frames

struct Step {
  long frame;
  const char* action;  // as in a plan: car, all KIND, away MINUTES, take
  const char* argument = "";
};

const char* PanelOf(const std::string& kind) {
  return kind == "oil" ? "PanOil" : kind == "speed" ? "PanSpeed" : "PanProfit";
}
const char* ButtonOf(const std::string& kind) {
  return kind == "oil" ? "BtnOil" : kind == "speed" ? "BtnSpeed" : "BtnTips";
}

// The same steps as the taps a player makes, in the scenario grammar, with the frames each
// step takes so that both runs reach every step at the same frame.
std::string Scenario(const std::vector<Step>& steps) {
  const std::string row = "PanShop/ImageBg/ScrollView/Viewport/Content/ItemRow/Item/BtnBuy";
  std::string scn = "set pref GuideFinish 3\n";
  long at = 0;
  for (const Step& s : steps) {
    scn += "frames " + std::to_string(s.frame - at) + "\n";
    at = s.frame;
    const std::string action = s.action;
    if (action == "car") {
      scn += "tap PanShow/PanBottom/BtnCarShop\ntap " + row + "\nframes 18\n" +
             "tap PanShop/ImageBg/BtnClose\n";
      at += 2 + 2 + 18 + 2;
    } else if (action == "all") {
      const std::string panel = PanelOf(s.argument);
      scn += std::string("tap PanShow/PanBottom/") + ButtonOf(s.argument) + "\ntap " + panel +
             "/ImageBg/BtnUpgradeAll\nframes 60\ntap " + panel + "/ImageBg/BtnClose\n";
      at += 2 + 2 + 60 + 2;
    } else if (action == "away") {
      scn += std::string("pause\nclock +") + s.argument + "\nresume\n";
    } else if (action == "take") {
      scn += "expect active PanOffline true\ntap PanOffline/BtnReceive\n";
      at += 2;
    }
  }
  scn += "frames " + std::to_string(kHour - at) + "\n";
  return scn;
}

std::string Plan(const std::vector<Step>& steps) {
  std::string plan;
  for (const Step& s : steps) {
    plan += std::to_string(s.frame) + " " + s.action + " " + s.argument + "\n";
  }
  plan += std::to_string(kHour) + " end\n";
  return plan;
}

struct Stored {
  std::string gold;
  std::vector<int> cars;
  std::vector<int> levels;  // profit, oil and speed level of each owned car
};

Stored Read(const fs::path& dir) {
  engine::Engine engine;
  EXPECT_TRUE(engine::Stores::Open(dir)) << dir;
  Stored s;
  s.gold = engine::SaveStore::Load<std::string>("Gold", "none");
  s.cars = engine::SaveStore::Load<std::vector<int>>("OwnCarList", {});
  for (int id : s.cars) {
    for (const char* key : {"ProfitAddLv_", "OilAddLv_", "SpeedAddLv_"}) {
      s.levels.push_back(engine::SaveStore::Load<int>(key + std::to_string(id), -1));
    }
  }
  engine::Stores::Close();
  return s;
}

int RunCommand(const std::string& command) {
  return std::system(("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + command +
                      " > /dev/null 2>&1").c_str());
}

}  // namespace

TEST(BalanceRun, AScriptedHourLeavesTheSameStoresAsTheGameItself) {
  engine::TestWorld world;  // for its temporary folder
  const std::vector<Step> steps = {
      {60, "car"},           {1800, "all", "profit"},
      {9000, "all", "profit"}, {20000, "all", "speed"}, {30000, "all", "oil"},
      {40000, "away", "120"}, {40200, "take"},        {40400, "all", "profit"},
      {60000, "all", "profit"}, {90000, "away", "100"}, {90100, "take"},
      {90200, "car"},        {90400, "all", "profit"}, {150000, "away", "30"},
      {150100, "take"},      {150200, "all", "speed"}, {200000, "all", "profit"},
  };
  const fs::path dir = world.dataDir();
  std::ofstream(dir / "hour.plan") << Plan(steps);
  std::ofstream(dir / "hour.scn") << Scenario(steps);
  fs::create_directories(dir / "sim");
  fs::create_directories(dir / "game");

  ASSERT_EQ(RunCommand(std::string("'") + ROVANTA_BALANCE + "' --plan '" + (dir / "hour.plan").string() +
                "' --data-dir '" + (dir / "sim").string() + "'"),
            0)
      << "the simulator could not play every step";
  ASSERT_EQ(RunCommand(std::string("'") + ROVANTA_BINARY + "' --headless --script '" +
                (dir / "hour.scn").string() + "' --data-dir '" + (dir / "game").string() + "'"),
            0)
      << "the game could not play every step";

  const Stored sim = Read(dir / "sim");
  const Stored game = Read(dir / "game");
  EXPECT_EQ(sim.gold, game.gold);
  EXPECT_EQ(sim.cars, game.cars);
  EXPECT_EQ(sim.levels, game.levels);
  // The hour did what it was meant to: two cars bought (the second with the offline income) and
  // upgraded beyond their first levels.
  EXPECT_EQ(game.cars.size(), 2u);
  EXPECT_GT(game.levels.front(), 3);
}
