/*
 * Checks that the economy tables and settings load, answer lookups and refuse damaged input. The
 * fixture tests load the shipped files into the global ConfigMgr::instance and compare lookups
 * with the sheets, the short gold forms and the rules of the balance. The load tests work on a
 * temporary copy of the same files, damage one cell, row or file, and check the error, the log and
 * what the config holds afterwards. Gold formatting takes its letters from the global instance, so
 * tests of the short form must fill it first and reset it at the end.
 */
#include "economy/config_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/resources/assets.h"
#include "engine/resources/csv_table.h"
#include "engine/testing/test_world.h"

namespace Rovanta {
namespace {

namespace fs = std::filesystem;
using G = GoldStringUtil;

// Gives an empty string for a file that can't be opened.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the shipped tables and settings in a temporary folder, for loading damaged data.
class TableCopy {
 public:
  // The tables folder has to exist before the sheets are copied into it. Every load test starts
  // from complete shipped data, so the one change it makes is the only difference.
  explicit TableCopy(const fs::path& folder)
      : tables_(folder / "tables"), config_(folder / "config.json") {
    fs::create_directories(tables_);
    for (const auto& entry : fs::directory_iterator(engine::AssetPath("tables"))) {
      if (entry.path().extension() == ".csv")
        fs::copy_file(entry.path(), tables_ / entry.path().filename());
    }
    fs::copy_file(engine::AssetPath("config.json"), config_);
  }

  // Sets one cell: `line` as an editor shows it (1 = the header), the column by name. The
  // shipped sheets have no quoted cells, so a plain split is enough.
  void SetCell(const std::string& sheet, size_t line, const std::string& column,
               const std::string& value) {
    // The whole sheet is split, changed and written back, so cells other than the chosen one keep
    // their text.
    std::vector<std::vector<std::string>> rows = Rows(sheet);
    ASSERT_LT(line - 1, rows.size()) << sheet;
    size_t index = 0;
    while (index < rows[0].size() && rows[0][index] != column) ++index;
    ASSERT_LT(index, rows[0].size()) << column;
    rows[line - 1][index] = value;
    Store(sheet, rows);
  }

  // A newline at the end of the file yields no extra empty row in Rows, so what is removed is the
  // last row of data.
  void DropLastRow(const std::string& sheet) {
    std::vector<std::vector<std::string>> rows = Rows(sheet);
    rows.pop_back();
    Store(sheet, rows);
  }

  void Remove(const std::string& sheet) { fs::remove(tables_ / (sheet + ".csv")); }
  void SetConfig(const std::string& text) { WriteText(config_, text); }

  // Loads into a config the caller owns. A test that formats gold passes the global instance, the
  // others a local object.
  bool Load(ConfigMgr& config, std::string* error) const {
    return config.Load(tables_, config_, error);
  }

 private:
  // rows[0] is the header, which SetCell searches for the column name.
  std::vector<std::vector<std::string>> Rows(const std::string& sheet) const {
    std::vector<std::vector<std::string>> rows;
    std::istringstream text(ReadText(tables_ / (sheet + ".csv")));
    for (std::string line; std::getline(text, line);) {
      std::vector<std::string> cells;
      std::istringstream split(line);
      // Empty cells between commas are kept, so the column indexes stay aligned with the header.
      // Nothing is produced after a trailing comma: "a,b," gives two cells.
      for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
      rows.push_back(cells);
    }
    return rows;
  }

  // The inverse of Rows: commas between cells and a newline after each row, the last one included.
  void Store(const std::string& sheet, const std::vector<std::vector<std::string>>& rows) {
    std::string text;
    for (const auto& row : rows) {
      for (size_t i = 0; i < row.size(); ++i) text += (i ? "," : "") + row[i];
      text += "\n";
    }
    WriteText(tables_ / (sheet + ".csv"), text);
  }

  fs::path tables_;
  fs::path config_;
};

// Loads the shipped tables afresh for each test. `config_` only borrows the object that
// ConfigMgr::instance owns, so it is valid until the instance is replaced or reset.
class ShippedConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `config_`
    // without a null check.
    ASSERT_TRUE(ConfigMgr::Init(&error)) << error;
    config_ = ConfigMgr::instance.get();
  }
  // Leaves no tables behind for later tests, one of which checks the short form without any.
  void TearDown() override { ConfigMgr::instance.reset(); }

  const ConfigMgr* config_ = nullptr;
};

TEST_F(ShippedConfig, TablesLoadedInTheBackgroundAreTheOnesInitWouldRead) {
  // The sizes and the name are copied because Init puts another object into ConfigMgr::instance,
  // and `config_` must not be read after that.
  const size_t cars = config_->carList().size(), prices = config_->priceList().size();
  const std::string lastName = config_->carList().back().name;
  ConfigMgr::LoadInBackground();
  std::string error;
  ASSERT_TRUE(ConfigMgr::Init(&error)) << error;
  ASSERT_NE(ConfigMgr::instance.get(), config_) << "Init took the background result";
  EXPECT_EQ(ConfigMgr::instance->carList().size(), cars);
  EXPECT_EQ(ConfigMgr::instance->priceList().size(), prices);
  EXPECT_EQ(ConfigMgr::instance->carList().back().name, lastName);
  // Taken once: the next Init reads the files again.
  const ConfigMgr* taken = ConfigMgr::instance.get();
  ASSERT_TRUE(ConfigMgr::Init(&error)) << error;
  EXPECT_NE(ConfigMgr::instance.get(), taken);
  // Points the fixture back at the live object, as the one from SetUp has been replaced twice.
  config_ = ConfigMgr::instance.get();
}

// Levels run from 0 to `top`, and attribute ids from 1 to top + 1. A cost belongs to the level it
// leads to, so level 0 has none.
TEST_F(ShippedConfig, EveryLookupAtEveryRankAndReachableLevelFindsItsRow) {
  const int top = config_->GetMaxUpgradeLevel();
  ASSERT_GT(top, 0);
  // The upgrade panel stops at `top`: its attribute row is the last one, and nothing above it.
  EXPECT_EQ(static_cast<size_t>(top) + 1, config_->upgradeAttList().size());
  for (int rank = 1; rank <= kRankCount; ++rank) {
    EXPECT_NE(config_->GetPriceByRank(rank), nullptr) << rank;
    for (int level = 0; level <= top; ++level) {
      EXPECT_TRUE(config_->GetProfitAtt(rank, level)) << rank << " " << level;
      EXPECT_TRUE(config_->GetOilAtt(rank, level)) << rank << " " << level;
      EXPECT_TRUE(config_->GetSpeedAtt(rank, level)) << rank << " " << level;
      if (level > 0) {
        const UpgradeCostClass* cost = config_->GetUpgradeCostByRankAndLevel(rank, level);
        ASSERT_NE(cost, nullptr) << rank << " " << level;
        EXPECT_EQ(cost->rank, rank);
        EXPECT_EQ(cost->level, level);
      }
    }
    // One level past the top must give no value rather than the last row again.
    EXPECT_FALSE(config_->GetProfitAtt(rank, top + 1));
    EXPECT_EQ(config_->GetUpgradeCostByRankAndLevel(rank, top + 1), nullptr);
  }
  for (const car& row : config_->carList()) {
    // Comparing addresses shows that the lookup returns the row in the list, not a copy. It also
    // catches a duplicate id, since one of the two rows would then not be found.
    EXPECT_EQ(config_->GetCarInfoByID(row.id), &row);
  }
}

TEST_F(ShippedConfig, LookupsReadTheCellsTheSheetsHold) {
  // Read the sheets independently and compare: a rank-3 car at level 2 earns profit_3 of the
  // row with id 3, pays profit_3_c of cost row 3 for its next level, and costs buy of price 3.
  std::string error;
  const auto att =
      engine::CsvTable::LoadFile(engine::AssetPath("tables/table_upgradeAtt_Sheet.csv"), &error);
  const auto cost =
      engine::CsvTable::LoadFile(engine::AssetPath("tables/table_upgradeCost_Sheet.csv"), &error);
  const auto prices =
      engine::CsvTable::LoadFile(engine::AssetPath("tables/table_price_Sheet.csv"), &error);
  ASSERT_TRUE(att && cost && prices) << error;

  // CsvTable counts data rows from 0 without the header, so index 2 is the row with id 3, which
  // holds the attributes of level 2.
  EXPECT_EQ(*config_->GetProfitAtt(3, 2), att->Text(2, "profit_3"));
  // Cost rows start at level 1, so the cost of reaching level 3 is at index 2. The same index thus
  // means level 2 in the attribute sheet and level 3 in the cost sheet.
  EXPECT_EQ(config_->GetUpgradeCostByRankAndLevel(3, 3)->profitCost, cost->Text(2, "profit_3_c"));
  EXPECT_EQ(config_->GetPriceByRank(3)->buy, prices->Text(2, "buy"));

  // A level-0 car reads the row with id 1; the last rank reads the last column group.
  int oil = 0;
  float speed = 0;
  ASSERT_TRUE(att->Int(0, "oil_20", oil, &error) && att->Float(0, "speed_20", speed, &error));
  EXPECT_EQ(config_->GetOilAtt(20, 0), oil);
  EXPECT_EQ(config_->GetSpeedAtt(20, 0), speed);
  // Level 5 is at index 4 of the cost sheet. In the flat cost list that makes 4 * kRankCount
  // entries before it, plus 19 for rank 20.
  EXPECT_EQ(config_->GetUpgradeCostByRankAndLevel(20, 5)->speedCost, cost->Text(4, "speed_20_c"));
  // The cost entry for rank 20, level L is the 20th entry of row L.
  EXPECT_EQ(&config_->carAttCostList()[4 * kRankCount + 19],
            config_->GetUpgradeCostByRankAndLevel(20, 5));

  // The attribute by kind, and none for ranks, levels and kinds outside the tables.
  EXPECT_EQ(std::get<std::string>(*config_->GetUpgradeAttByRankAndLevel(3, 2, CarAttType::Profit)),
            att->Text(2, "profit_3"));
  // std::get throws when the variant holds another type, so these lines check the type stored for
  // each kind as well as the value.
  EXPECT_EQ(std::get<int>(*config_->GetUpgradeAttByRankAndLevel(20, 0, CarAttType::Oil)), oil);
  EXPECT_EQ(std::get<float>(*config_->GetUpgradeAttByRankAndLevel(20, 0, CarAttType::Speed)),
            speed);
  // A kind outside the enum's tables gives an empty result, even though the rank and level are
  // valid.
  EXPECT_FALSE(config_->GetUpgradeAttByRankAndLevel(3, 2, static_cast<CarAttType>(3)));
  EXPECT_FALSE(config_->GetUpgradeAttByRankAndLevel(0, 2, CarAttType::Profit));
  EXPECT_FALSE(config_->GetUpgradeAttByRankAndLevel(21, 2, CarAttType::Oil));
  EXPECT_FALSE(config_->GetUpgradeAttByRankAndLevel(3, -1, CarAttType::Speed));
  // A level is one less than its row's id, so a range check that added 1 to this level would
  // overflow an int.
  EXPECT_FALSE(config_->GetUpgradeAttByRankAndLevel(3, INT_MAX, CarAttType::Speed));
  EXPECT_EQ(config_->GetPriceByRank(0), nullptr);
  EXPECT_EQ(config_->GetCarInfoByID(-1), nullptr);
}

TEST_F(ShippedConfig, FallbacksOfTheFactorAndLetterLookups) {
  const std::string first = config_->GetLevelProfitBylv(1);
  EXPECT_FALSE(first.empty());
  // A level beyond the list or below 1 gets the factor of level 1 instead of an empty string.
  EXPECT_EQ(config_->GetLevelProfitBylv(static_cast<int>(config_->levelProfitList().size()) + 1),
            first);
  EXPECT_EQ(config_->GetLevelProfitBylv(-3), first);
  // Without a difference between the first two factors, the fallback checks above could not tell
  // which row was returned.
  EXPECT_NE(config_->GetLevelProfitBylv(2), first);

  EXPECT_EQ(config_->GetLetterByID(0), "");
  EXPECT_EQ(config_->GetLetterByID(-1), "");
  // Ids count groups of three zeros: K is 1, M 2, B 3, T 4 and "aa" 5. Id 0 means that there is no
  // letter, and it is also the answer for an unknown one.
  EXPECT_EQ(config_->GetIDByLetter("K"), 1);
  EXPECT_EQ(config_->GetIDByLetter("aa"), 5);
  EXPECT_EQ(config_->GetIDByLetter(""), 0);
  EXPECT_EQ(config_->GetIDByLetter("no such letter"), 0);

  const GameConfig& settings = config_->gameInfoConfig();
  EXPECT_EQ(settings.doubleBuffTime, 120);
  EXPECT_EQ(settings.coinBuffHideTime, 120);
  // The list is empty when the setting is absent, so this value can only have come from the
  // settings file.
  EXPECT_EQ(settings.gameAudioList,
            (std::vector<std::string>{"Audio/Bgm", "Audio/Win", "Audio/Fall"}));
}

// The short form cuts the amount after one decimal and doesn't round, so 999999 is "999.9K" and
// never "1000.0K". A 1 with 89 zeros has 29 full groups and two zeros left over, hence "100.0"
// with letter 29, "ay"; one more zero moves on to letter 30, "az".
TEST_F(ShippedConfig, ShortFormsUseTheShippedLetters) {
  const struct {
    std::string gold;
    std::string shown;
  } cases[] = {
      {"0", "0"},
      {"999", "999"},
      {"1000", "1.0K"},
      {"1234", "1.2K"},
      {"12345", "12.3K"},
      {"999999", "999.9K"},
      {"1000000", "1.0M"},
      {"1999999999", "1.9B"},
      {"1" + std::string(12, '0'), "1.0T"},
      {"1" + std::string(15, '0'), "1.0aa"},
      {"2" + std::string(16, '0'), "20.0aa"},
      {"1" + std::string(89, '0'), "100.0ay"},
      {"1" + std::string(90, '0'), "1.0az"},
  };
  for (const auto& c : cases) EXPECT_EQ(G::NormalizeGold(c.gold), c.shown) << c.gold;
}

TEST_F(ShippedConfig, TheBalanceKeepsItsPromises) {
  // Tables may hold amounts such as "1.5E+20", while the comparisons below work on plain digit
  // strings, so every table value is expanded first.
  const auto expand = [](const std::string& v) { return G::FormatScientificString(v); };
  // The first car of the shop is affordable with the first-run gold, and each rank costs more.
  ASSERT_FALSE(config_->carList().empty());
  // Uses the rank of the first row in the list, the car the shop starts with, instead of assuming
  // that it is rank 1.
  EXPECT_TRUE(G::CompareGoldString(
      "3000", expand(config_->GetPriceByRank(config_->carList().front().rank)->buy)));
  for (int rank = 2; rank <= kRankCount; ++rank) {
    EXPECT_FALSE(G::CompareGoldString(expand(config_->GetPriceByRank(rank - 1)->buy),
                                      expand(config_->GetPriceByRank(rank)->buy)))
        << rank;
  }
  // Twenty cars of the four body types, one per rank, with model numbers 01..20.
  ASSERT_EQ(config_->carList().size(), 20u);
  std::vector<int> ranks;
  // Indexed by the body type itself, 1 to 4; entry 0 has no type.
  int types[5] = {};
  for (const car& row : config_->carList()) {
    ranks.push_back(row.rank);
    ++types[row.type];
    EXPECT_FALSE(row.name.empty());
    // The model and the sprite must end in the same two digits, so that the picture and the 3D car
    // belong together.
    EXPECT_EQ(row.model.substr(row.model.size() - 2), row.sprite.substr(row.sprite.size() - 2));
  }
  std::sort(ranks.begin(), ranks.end());
  // With exactly 20 rows, sorted ranks equal to 1..20 prove that no rank is missing or used twice.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ranks[i], i + 1);
  for (int type = 1; type <= 4; ++type) EXPECT_GT(types[type], 0) << type;

  // Profit grows with the level and the rank; every price grows with the level; and the digit
  // table has a letter for every amount the tables hold.
  const int top = config_->GetMaxUpgradeLevel();
  // Amounts below 1000 are shown without a letter and pass at once. Where the digit table runs
  // out, the short form ends in a power of ten, as in "1.2e6", so a digit at the end reveals a
  // missing letter.
  const auto hasLetter = [&](const std::string& v) {
    const std::string shown = G::NormalizeGold(expand(v));
    return expand(v).size() < 4 || !std::isdigit(static_cast<unsigned char>(shown.back()));
  };
  // Kept as a digit string because the costs don't fit into an integer. 1000^29 is a 1 with 87
  // zeros, which is where the 88 digits required at the end come from.
  std::string largest = "0";
  for (int rank = 1; rank <= kRankCount; ++rank) {
    for (int level = 0; level <= top; ++level) {
      const std::string profit = expand(*config_->GetProfitAtt(rank, level));
      EXPECT_TRUE(hasLetter(profit));
      if (level > 0) {
        EXPECT_FALSE(G::CompareGoldString(expand(*config_->GetProfitAtt(rank, level - 1)), profit));
        const UpgradeCostClass* now = config_->GetUpgradeCostByRankAndLevel(rank, level);
        for (const std::string* c : {&now->profitCost, &now->oilCost, &now->speedCost}) {
          EXPECT_TRUE(hasLetter(*c));
          if (G::CompareGoldString(expand(*c), largest)) largest = expand(*c);
        }
        // Level 1 has the first cost row, so there is no earlier one to compare it with.
        if (level > 1) {
          const UpgradeCostClass* before = config_->GetUpgradeCostByRankAndLevel(rank, level - 1);
          EXPECT_FALSE(G::CompareGoldString(expand(before->profitCost), expand(now->profitCost)));
          EXPECT_FALSE(G::CompareGoldString(expand(before->oilCost), expand(now->oilCost)));
          EXPECT_FALSE(G::CompareGoldString(expand(before->speedCost), expand(now->speedCost)));
        }
      }
      if (rank > 1) {
        EXPECT_FALSE(G::CompareGoldString(expand(*config_->GetProfitAtt(rank - 1, level)), profit));
      }
    }
  }
  // The dearest purchase is far past machine integers and reaches the late letters
  // (1000^29 and up: "ay", "az", ...).
  EXPECT_GE(largest.size(), 88u) << G::NormalizeGold(largest);
}

// --- Damaged data fails the load with the place of the fault ------------------------------

struct Damage {
  // One change to the copied data and the message it must cause. Which of the fields are used
  // depends on the kind of change: a cell, a dropped row or a new settings text.
  const char* what;
  const char* sheet;  // "" for the settings file
  size_t line;        // 0: remove the sheet's last row; with sheet "" the settings text
  const char* column;
  const char* value;
  const char* expected;  // part of the message
};

TEST(ConfigMgrLoad, DamagedDataFailsWithFileRowAndColumn) {
  // "1.2345E+3" is refused because it is 1234.5, no whole amount: the fraction has four digits and
  // the exponent covers three. Dropping the last cost row leaves level 60 in the attribute sheet
  // without a price, so that fault only shows when the two sheets are compared.
  const Damage cases[] = {
      {"letter used twice", "table_digit_Sheet", 3, "letter", "K",
       "table_digit_Sheet.csv row 3, column 'letter'"},
      {"fraction beyond exponent", "table_price_Sheet", 4, "buy", "1.2345E+3",
       "table_price_Sheet.csv row 4, column 'buy'"},
      {"lower-case exponent", "table_price_Sheet", 2, "buy", "1.5e+20",
       "table_price_Sheet.csv row 2, column 'buy'"},
      {"exponent without plus", "table_price_Sheet", 2, "buy", "1E20", "column 'buy'"},
      {"negative exponent", "table_price_Sheet", 2, "buy", "1.5E-3", "column 'buy'"},
      {"no mantissa", "table_price_Sheet", 2, "buy", "E+5", "column 'buy'"},
      {"leading zero", "table_price_Sheet", 2, "buy", "0500", "column 'buy'"},
      {"empty gold", "table_price_Sheet", 2, "buy", "", "column 'buy'"},
      {"point without exponent", "table_upgradeCost_Sheet", 9, "speed_20_c", "2.5",
       "table_upgradeCost_Sheet.csv row 9, column 'speed_20_c'"},
      {"text as profit", "table_upgradeAtt_Sheet", 10, "profit_7", "lots",
       "table_upgradeAtt_Sheet.csv row 10, column 'profit_7'"},
      {"text as speed", "table_upgradeAtt_Sheet", 5, "speed_2", "fast", "row 5, column 'speed_2'"},
      {"no oil", "table_upgradeAtt_Sheet", 6, "oil_3", "0", "row 6, column 'oil_3'"},
      {"level ids out of order", "table_upgradeAtt_Sheet", 4, "id", "7", "row 4, column 'id'"},
      {"rank above 20", "table_car_Sheet", 5, "rank", "21",
       "table_car_Sheet.csv row 5, column 'rank'"},
      {"rank 0", "table_car_Sheet", 2, "rank", "0", "rank 0"},
      {"model without number", "table_car_Sheet", 3, "model", "Prefabs/Cars/CarX",
       "row 3, column 'model'"},
      {"price rank outside", "table_price_Sheet", 3, "id", "25",
       "table_price_Sheet.csv row 3, column 'id'"},
      {"factor in scientific notation", "table_levelProfit_Sheet", 3, "param", "1.5E+3",
       "table_levelProfit_Sheet.csv row 3, column 'param'"},
      {"top level without a price", "table_upgradeCost_Sheet", 0, "", "", "no row with id 60"},
      {"settings not JSON", "", 0, "", "{ \"doubleBuffTime\": ", "config.json"},
      {"setting of the wrong kind", "", 0, "", "{\"doubleBuffTime\": \"long\"}",
       "config.json field doubleBuffTime"},
      {"clip that is no path", "", 0, "", "{\"gameAudioList\": [\"Audio/Bgm\", 3]}",
       "gameAudioList entry 1"},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    engine::TestWorld world;
    TableCopy copy(world.dataDir());
    if (std::string(d.sheet).empty()) {
      copy.SetConfig(d.value);
    } else if (d.line == 0) {
      copy.DropLastRow(d.sheet);
    } else {
      copy.SetCell(d.sheet, d.line, d.column, d.value);
    }
    ConfigMgr config;
    std::string error;
    std::vector<std::string> logged;
    // The sink holds a reference to `logged` and copies each line into it. Only errors are
    // collected, so warnings don't disturb the count.
    engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
      if (level == engine::LogLevel::Error) logged.emplace_back(line);
    });
    EXPECT_FALSE(copy.Load(config, &error));
    // The sink is removed before the assertion on the count, which may leave the function: it must
    // not outlive the vector it writes to.
    engine::SetLogSink(nullptr);
    EXPECT_NE(error.find(d.expected), std::string::npos) << error;
    // Exactly one error line per failed load. The assertion also makes the access to logged[0]
    // below valid.
    ASSERT_EQ(logged.size(), 1u);  // the developer log says the same
    EXPECT_NE(logged[0].find(error), std::string::npos);
    // Nothing half-loaded stays behind.
    EXPECT_TRUE(config.carList().empty());
    // The cost list and the digit letters come from other sheets than the cars, so a load that
    // cleared only the table at fault would be noticed here.
    EXPECT_TRUE(config.carAttCostList().empty());
    EXPECT_EQ(config.GetLetterByID(1), "");
  }
}

TEST(ConfigMgrLoad, AcceptsEveryNotationTheExpansionReadsCorrectly) {
  engine::TestWorld world;
  TableCopy copy(world.dataDir());
  // An exponent is accepted when it covers the whole fraction: "2E+0" is 2, and "12.25E+2" uses
  // both decimals and gives 1225. "1.5E+20" uses one of its 20 places for the 5, which leaves 19
  // zeros after "15".
  copy.SetCell("table_price_Sheet", 2, "buy", "2E+0");
  copy.SetCell("table_price_Sheet", 3, "buy", "1.5E+20");
  copy.SetCell("table_price_Sheet", 4, "buy", "12.25E+2");
  copy.SetCell("table_price_Sheet", 5, "buy", "0");
  copy.SetConfig("{\"coinBuffHideTime\": 30}");  // the others keep their defaults
  ConfigMgr config;
  std::string error;
  std::vector<std::string> warnings;
  engine::SetLogSink([&](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
  });
  ASSERT_TRUE(copy.Load(config, &error)) << error;
  engine::SetLogSink(nullptr);
  // One warning for each of the two absent settings, and none for the one that was given.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("doubleBuffTime"), std::string::npos);
  EXPECT_NE(warnings[1].find("gameAudioList"), std::string::npos);
  EXPECT_EQ(G::FormatScientificString(config.GetPriceByRank(1)->buy), "2");
  EXPECT_EQ(G::FormatScientificString(config.GetPriceByRank(2)->buy), "15" + std::string(19, '0'));
  EXPECT_EQ(G::FormatScientificString(config.GetPriceByRank(3)->buy), "1225");
  EXPECT_EQ(config.gameInfoConfig().coinBuffHideTime, 30);
  EXPECT_EQ(config.gameInfoConfig().doubleBuffTime, 120);
  // A missing clip list is no error: it stays empty, while a missing time falls back to its
  // default number.
  EXPECT_TRUE(config.gameInfoConfig().gameAudioList.empty());
}

TEST(ConfigMgrLoad, AMissingSheetIsNamed) {
  engine::TestWorld world;
  TableCopy copy(world.dataDir());
  copy.Remove("table_upgradeCost_Sheet");
  ConfigMgr config;
  std::string error;
  // Swallows the error line that this load is expected to write.
  engine::SetLogSink([](engine::LogLevel, std::string_view) {});
  EXPECT_FALSE(copy.Load(config, &error));
  engine::SetLogSink(nullptr);
  EXPECT_NE(error.find("table_upgradeCost_Sheet.csv"), std::string::npos) << error;
}

TEST(ConfigMgrLoad, ShortFormWritesThePowerOfTenWhereTheDigitTableEnds) {
  engine::TestWorld world;
  TableCopy copy(world.dataDir());
  // Leaves only the letter for thousands, so any amount from a million up lies beyond the table.
  WriteText(world.dataDir() / "tables" / "table_digit_Sheet.csv", "id,letter,zeroNum\n1,K,3\n");
  // NormalizeGold takes its letters from the global instance, so the damaged copy must be loaded
  // there and not into a local config.
  ConfigMgr::instance = std::make_unique<ConfigMgr>();
  std::string error;
  ASSERT_TRUE(copy.Load(*ConfigMgr::instance, &error)) << error;
  EXPECT_EQ(G::NormalizeGold("1234"), "1.2K");
  // Not "1.2": a million must never look like one.
  EXPECT_EQ(G::NormalizeGold("1234567"), "1.2e6");
  // From here on there is no instance at all, which is a different case from a table that ends
  // early: the short form then has neither a letter nor a power of ten.
  ConfigMgr::instance.reset();
  EXPECT_EQ(G::NormalizeGold("1234"), "1.2");  // no tables at all
}

}  // namespace
}  // namespace Rovanta

namespace Rovanta {
namespace {

TEST(ConfigMgrLoad, ShortFormOfOddAmountsWithTheShippedDigitTable) {
  engine::TestWorld world;
  TableCopy copy(world.dataDir());
  // The instance must be loaded before the cases are built, since one expected text asks it for
  // the letter with id 1.
  ConfigMgr::instance = std::make_unique<ConfigMgr>();
  std::string error;
  ASSERT_TRUE(copy.Load(*ConfigMgr::instance, &error)) << error;
  // The exponent is the number of digits minus one once leading zeros are gone, so a thousand
  // nines give 999. The decimals are cut here too: "9.9e999" and not "10.0e999".
  const std::pair<std::string, std::string> cases[] = {
      {"0000999", "999"},                    // leading zeros are not digits of the amount
      {"0001234", "1.2" + ConfigMgr::instance->GetLetterByID(1)},
      {"0000", "0"},
      {std::string(1000, '9'), "9.9e999"},   // the largest gold the game holds
      {"1" + std::string(999, '0'), "1.0e999"},
  };
  for (const auto& [gold, shown] : cases) {
    // A failure prints the digit count, because the longest amounts have 1000 characters.
    EXPECT_EQ(G::NormalizeGold(gold), shown) << gold.size() << " digits";
  }
  ConfigMgr::instance.reset();
}

}  // namespace
}  // namespace Rovanta
