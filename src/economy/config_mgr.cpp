/*
 * Reads the CSV tables and the JSON settings into typed rows, refuses the whole set at the first
 * bad value, and answers lookups by id, rank, level or letter. Each sheet has a reader that checks
 * its columns, then its rows, and returns false with a message. Load runs the readers in turn on a
 * fresh object and adds the checks that span two sheets. Init puts the result in `instance`, using
 * a background load's result when there is one. Lookups return null, nullopt, 0 or an empty string
 * when they have nothing to give, so an empty manager can still be asked.
 */
#include "economy/config_mgr.h"

#include <map>

#include <fmt/format.h>

#include <climits>
#include <initializer_list>
#include <map>
#include <utility>

#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/resources/assets.h"
#include "engine/resources/csv_table.h"
#include "engine/resources/json_file.h"

namespace Rovanta {

// Init replaces this object, which destroys the old one and its rows: pointers and references that
// the lookups returned earlier must not be kept across it.
std::unique_ptr<ConfigMgr> ConfigMgr::instance;

namespace {

using engine::CsvTable;

// Returns false whatever happens, so a check can report and leave in one statement. A null `error`
// drops the message but not the failure.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

// Where a cell sits, named the way the table reader names it: by the row's line in the file.
std::string Where(const CsvTable& table, size_t row, std::string_view column) {
  return fmt::format("{} row {}, column '{}'", table.fileName(), table.LineOfRow(row), column);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "0", or digits without a leading zero: the short display form counts characters, so a
// leading zero would show a wrong amount.
bool IsPlainGold(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  // The empty case has already left, so front() has a character to read. "0" and "100" pass, "007"
  // does not.
  return s.size() == 1 || s.front() != '0';
}

// Plain gold, or scientific notation that FormatScientificString expands to the same value:
// a mantissa without a leading zero, an optional fraction, "E+" and an integer exponent no
// smaller than the number of fraction digits. The "+" is required: without it "1E20" would
// read "20" as the fraction.
bool IsTableGold(std::string_view s) {
  if (IsPlainGold(s)) return true;
  // Only a capital E splits the number. A second E would land in the exponent and fail the digit
  // check below.
  const size_t e = s.find('E');
  if (e == std::string_view::npos) return false;
  std::string_view mantissa = s.substr(0, e);
  std::string_view exponent = s.substr(e + 1);
  if (exponent.empty() || exponent.front() != '+') return false;
  exponent.remove_prefix(1);

  std::string_view whole = mantissa;
  std::string_view fraction;
  if (const size_t point = mantissa.find('.'); point != std::string_view::npos) {
    whole = mantissa.substr(0, point);
    fraction = mantissa.substr(point + 1);
    // A point must be followed by digits, so "1.E+5" is refused, while "1E+5" has no point and
    // keeps an empty fraction.
    if (fraction.empty()) return false;
  }
  if (whole.empty() || whole.front() == '0') return false;
  // The sign and the first point are already cut off, so anything left that is not a digit, such
  // as a second point, makes the value invalid.
  for (std::string_view part : {whole, fraction, exponent}) {
    for (char c : part) {
      if (!IsDigit(c)) return false;
    }
  }
  // The length limit comes before the sum so that the value stays at or below 99999 and cannot
  // overflow an int.
  if (exponent.empty() || exponent.size() > 5) return false;
  int value = 0;
  for (char c : exponent) value = value * 10 + (c - '0');  // at most five digits
  // The fraction must fit in the exponent for the amount to be whole: "1.25E+30" has 2 fraction
  // digits against 30 and passes, "1.25E+1" would be 12.5 and fails.
  return value <= GoldStringUtil::kMaxExponent && static_cast<int>(fraction.size()) <= value;
}

// Run by the readers before they touch a row, so a renamed or dropped column is reported once by
// name instead of as a bad cell.
bool RequireColumns(const CsvTable& table, const std::vector<std::string>& columns,
                    std::string* error) {
  for (const std::string& column : columns) {
    if (!table.HasColumn(column)) {
      return Fail(error, fmt::format("{}: no column '{}'", table.fileName(), column));
    }
  }
  return true;
}

// Builds the header of a per-rank column: ("oil_", 3) gives "oil_3", and ("oil_", 3, "_c") gives
// "oil_3_c".
std::string RankColumn(std::string_view prefix, int rank, std::string_view suffix = "") {
  return fmt::format("{}{}{}", prefix, rank, suffix);
}

// Keeps the amount as text, exactly as the table writes it, since values like 1.25E+30 do not fit
// an integer. `out` is written only when the text passes.
bool ReadGold(const CsvTable& table, size_t row, std::string_view column, std::string& out,
              std::string* error) {
  const std::string_view text = table.Text(row, column);
  if (!IsTableGold(text)) {
    return Fail(error, fmt::format("{}: \"{}\" is not a gold value (plain digits, or a mantissa "
                                   "and an integer exponent like 1.25E+30)",
                                   Where(table, row, column), text));
  }
  out = std::string(text);
  return true;
}

// Every table holds rows (a header alone is a cut-short file), each id at most once (a repeat
// would make one row unreachable and the lookups disagree), and no id below `minId`.
bool CheckRows(const CsvTable& table, int minId, std::string* error) {
  if (table.rowCount() == 0) {
    return Fail(error, fmt::format("{}: no rows below the header", table.fileName()));
  }
  // Maps each id to the row that first used it, so the message about a repeat can point at both
  // lines. The ids may come in any order and may have gaps.
  std::map<int, size_t> seen;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    int id = 0;
    if (!table.Int(r, "id", id, error)) return false;
    if (id < minId) {
      return Fail(error, fmt::format("{}: id {} is below {}", Where(table, r, "id"), id, minId));
    }
    if (auto [it, fresh] = seen.emplace(id, r); !fresh) {
      return Fail(error, fmt::format("{}: id {} again (first at line {})", Where(table, r, "id"),
                                     id, table.LineOfRow(it->second)));
    }
  }
  return true;
}

// The shop and the upgrade panels build a row for every car, each time they open.
constexpr size_t kMaxCars = 100;

bool ReadCars(const CsvTable& table, std::vector<car>& out, std::string* error) {
  if (!RequireColumns(
          table, {"id", "type", "name", "rank", "sprite", "model", "idleTime", "oilwear"}, error)) {
    return false;
  }
  if (!CheckRows(table, 0, error)) return false;
  // Rows count from 0, so LineOfRow(kMaxCars) is the line of the 101st car, the first one over the
  // limit.
  if (table.rowCount() > kMaxCars) {
    return Fail(error, fmt::format("{} row {}: {} cars, more than the {} the shop can list",
                                   table.fileName(), table.LineOfRow(kMaxCars), table.rowCount(),
                                   kMaxCars));
  }
  for (size_t r = 0; r < table.rowCount(); ++r) {
    car row;
    if (!table.Int(r, "id", row.id, error) || !table.Int(r, "type", row.type, error) ||
        !table.Int(r, "rank", row.rank, error) ||
        !table.Float(r, "idleTime", row.idleTime, error) ||
        !table.Int(r, "oilwear", row.oilwear, error)) {
      return false;
    }
    row.name = std::string(table.Text(r, "name"));
    row.sprite = std::string(table.Text(r, "sprite"));
    row.model = std::string(table.Text(r, "model"));
    // Refused here so that CarModels::Of finds a type from 1 to 4 in every loaded car and never
    // has to turn it into 0.
    if (row.type < static_cast<int>(CarType::Sedan) ||
        row.type > static_cast<int>(CarType::Roadster)) {
      return Fail(error,
                  fmt::format("{}: body type {} is not 1 to 4", Where(table, r, "type"), row.type));
    }
    // The rank picks a column group and becomes an array index as rank - 1, so it has to lie
    // within the range before any lookup uses it.
    if (!IsValidRank(row.rank)) {
      return Fail(error, fmt::format("{}: rank {} is outside 1 to {}", Where(table, r, "rank"),
                                     row.rank, kRankCount));
    }
    const std::string& m = row.model;
    // The length test must come first, because the two index expressions would wrap around on a
    // shorter path. CarModels::ModelNumber reads the same two characters and would answer 0 for
    // anything but digits.
    if (m.size() < 2 || !IsDigit(m[m.size() - 2]) || !IsDigit(m[m.size() - 1])) {
      return Fail(error, fmt::format("{}: \"{}\" does not end in a two-digit model number",
                                     Where(table, r, "model"), m));
    }
    out.push_back(std::move(row));
  }
  if (out.empty()) return Fail(error, fmt::format("{}: no cars", table.fileName()));
  return true;
}

bool ReadDigits(const CsvTable& table, std::vector<digit>& out, std::string* error) {
  if (!RequireColumns(table, {"id", "letter", "zeroNum"}, error)) return false;
  // Ids start at 1 because GetIDByLetter returns 0 for "no such letter"; a row with id 0 could not
  // be told from a miss.
  if (!CheckRows(table, 1, error)) return false;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    digit row;
    if (!table.Int(r, "id", row.id, error) || !table.Int(r, "zeroNum", row.zeroNum, error)) {
      return false;
    }
    row.letter = std::string(table.Text(r, "letter"));
    if (row.letter.empty()) {
      return Fail(error, fmt::format("{}: empty letter", Where(table, r, "letter")));
    }
    out.push_back(std::move(row));
  }
  return true;
}

bool ReadLevelProfits(const CsvTable& table, std::vector<levelProfit>& out, std::string* error) {
  if (!RequireColumns(table, {"id", "param"}, error)) return false;
  if (!CheckRows(table, 1, error)) return false;
  bool hasFirst = false;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    levelProfit row;
    if (!table.Int(r, "id", row.id, error)) return false;
    row.param = std::string(table.Text(r, "param"));
    if (!IsPlainGold(row.param)) {
      return Fail(error, fmt::format("{}: \"{}\" is not a factor in plain digits",
                                     Where(table, r, "param"), row.param));
    }
    // The row with id 1 may stand anywhere in the table, so its presence is noted along the way
    // and judged after the last row.
    hasFirst = hasFirst || row.id == 1;
    out.push_back(std::move(row));
  }
  // Positions beyond the table fall back to the row with id 1.
  if (!hasFirst) return Fail(error, fmt::format("{}: no row with id 1", table.fileName()));
  return true;
}

bool ReadNames(const CsvTable& table, std::vector<name>& out, std::string* error) {
  if (!RequireColumns(table, {"id", "nameString"}, error)) return false;
  if (!CheckRows(table, 0, error)) return false;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    name row;
    if (!table.Int(r, "id", row.id, error)) return false;
    row.nameString = std::string(table.Text(r, "nameString"));
    out.push_back(std::move(row));
  }
  return true;
}

bool ReadPrices(const CsvTable& table, std::vector<price>& out, std::string* error) {
  if (!RequireColumns(table, {"id", "buy"}, error)) return false;
  if (!CheckRows(table, 1, error)) return false;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    price row;
    if (!table.Int(r, "id", row.id, error)) return false;
    // In this sheet the id is the car rank itself. Not every rank needs a row here; Load later
    // checks that the ranks the cars use have one.
    if (!IsValidRank(row.id)) {
      return Fail(error, fmt::format("{}: rank {} is outside 1 to {}", Where(table, r, "id"),
                                     row.id, kRankCount));
    }
    if (!ReadGold(table, r, "buy", row.buy, error)) return false;
    out.push_back(std::move(row));
  }
  return true;
}

// Reads one row per upgrade level, with profit, oil and speed for each of the 20 ranks side by
// side. CheckRows is not called, because the strict id sequence below already rules out repeats
// and ids under 1.
bool ReadUpgradeAtts(const CsvTable& table, std::vector<upgradeAtt>& out, std::string* error) {
  std::vector<std::string> columns = {"id", "lv"};
  for (int rank = 1; rank <= kRankCount; ++rank) {
    columns.push_back(RankColumn("profit_", rank));
    columns.push_back(RankColumn("oil_", rank));
    columns.push_back(RankColumn("speed_", rank));
  }
  if (!RequireColumns(table, columns, error)) return false;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    upgradeAtt row;
    if (!table.Int(r, "id", row.id, error) || !table.Int(r, "lv", row.lv, error)) return false;
    // Level L reads the row with id L + 1; rows in order from id 1 keep every level up to the
    // top one readable.
    if (row.id != static_cast<int>(r) + 1) {
      return Fail(error, fmt::format("{}: id {} where {} belongs (ids run 1, 2, 3, ...)",
                                     Where(table, r, "id"), row.id, r + 1));
    }
    for (int rank = 1; rank <= kRankCount; ++rank) {
      // Columns count ranks from 1, the arrays from 0: rank 20 is stored at index 19.
      const size_t i = rank - 1;
      const std::string oil = RankColumn("oil_", rank);
      const std::string speed = RankColumn("speed_", rank);
      if (!ReadGold(table, r, RankColumn("profit_", rank), row.profit[i], error) ||
          !table.Int(r, oil, row.oil[i], error) || !table.Float(r, speed, row.speed[i], error)) {
        return false;
      }
      // Zero or less would leave the car standing still or refuelling forever.
      if (row.oil[i] <= 0) {
        return Fail(error, fmt::format("{}: oil must be above 0", Where(table, r, oil)));
      }
      // Written as a negated comparison so that NaN, which compares false with everything, is
      // refused along with zero and negative speeds.
      if (!(row.speed[i] > 0)) {
        return Fail(error, fmt::format("{}: speed must be above 0", Where(table, r, speed)));
      }
    }
    out.push_back(std::move(row));
  }
  // The loop accepts a table without rows, so the empty case is caught here; at least the row for
  // level 0 must exist.
  if (out.empty()) return Fail(error, fmt::format("{}: no levels", table.fileName()));
  return true;
}

// Here the row id is the level being bought, with no shift by one as in the attribute sheet. Gaps
// in the ids pass this reader and are caught in Load, which knows the top level.
bool ReadUpgradeCosts(const CsvTable& table, std::vector<upgradeCost>& out, std::string* error) {
  std::vector<std::string> columns = {"id"};
  for (int rank = 1; rank <= kRankCount; ++rank) {
    columns.push_back(RankColumn("profit_", rank, "_c"));
    columns.push_back(RankColumn("oil_", rank, "_c"));
    columns.push_back(RankColumn("speed_", rank, "_c"));
  }
  if (!RequireColumns(table, columns, error)) return false;
  if (!CheckRows(table, 0, error)) return false;
  for (size_t r = 0; r < table.rowCount(); ++r) {
    upgradeCost row;
    if (!table.Int(r, "id", row.id, error)) return false;
    for (int rank = 1; rank <= kRankCount; ++rank) {
      const size_t i = rank - 1;
      if (!ReadGold(table, r, RankColumn("profit_", rank, "_c"), row.profit_c[i], error) ||
          !ReadGold(table, r, RankColumn("oil_", rank, "_c"), row.oil_c[i], error) ||
          !ReadGold(table, r, RankColumn("speed_", rank, "_c"), row.speed_c[i], error)) {
        return false;
      }
    }
    out.push_back(std::move(row));
  }
  return true;
}

bool ReadSetting(const nlohmann::json& config, const std::string& fileName, const char* key,
                 int& out, std::string* error) {
  // `out` comes in holding its default, so a missing key leaves that value in force and costs only
  // a warning. A key that is present but wrong fails the load.
  const auto it = config.find(key);
  if (it == config.end()) {
    engine::LogWarning("{}: no {}, using {}", fileName, key, out);
    return true;
  }
  // The type is tested first because get<int64_t>() throws on text and would cut a fraction short.
  // An unsigned number too large for int64_t turns negative in the conversion and is refused with
  // the negatives.
  if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > INT_MAX) {
    return Fail(error, fmt::format("{} field {}: expected a whole number of seconds, found {}",
                                   fileName, key, it->dump()));
  }
  out = static_cast<int>(it->get<int64_t>());
  return true;
}

bool ReadGameConfig(const std::filesystem::path& path, GameConfig& out, std::string* error) {
  std::string loadError;
  const std::optional<nlohmann::json> config = engine::LoadJson(path, &loadError);
  if (!config) return Fail(error, loadError);
  const std::string fileName = path.filename().string();
  if (!config->is_object()) {
    return Fail(error, fmt::format("{}: expected an object of settings", fileName));
  }
  if (!ReadSetting(*config, fileName, "doubleBuffTime", out.doubleBuffTime, error) ||
      !ReadSetting(*config, fileName, "coinBuffHideTime", out.coinBuffHideTime, error)) {
    return false;
  }
  // The clip list is optional as a whole, but once present it must be an array of strings; one
  // entry of another type fails the load.
  const auto clips = config->find("gameAudioList");
  if (clips == config->end()) {
    engine::LogWarning("{}: no gameAudioList, the game plays no clips", fileName);
    return true;
  }
  if (!clips->is_array()) {
    return Fail(error,
                fmt::format("{} field gameAudioList: expected a list of clip paths", fileName));
  }
  for (size_t i = 0; i < clips->size(); ++i) {
    const nlohmann::json& clip = (*clips)[i];
    if (!clip.is_string()) {
      return Fail(
          error, fmt::format("{} field gameAudioList entry {}: expected a clip path", fileName, i));
    }
    out.gameAudioList.push_back(clip.get<std::string>());
  }
  return true;
}

// Carries the tables, the verdict and the message as one value, so a background load can hand over
// its complete result without touching `instance`.
struct LoadedConfig {
  std::unique_ptr<ConfigMgr> config = std::make_unique<ConfigMgr>();
  bool ok = false;
  std::string error;
};

LoadedConfig LoadFromAssets() {
  LoadedConfig loaded;
  loaded.ok = loaded.config->Load(engine::AssetPath("tables"), engine::AssetPath("config.json"), &loaded.error);
  return loaded;
}

// The one slot that LoadInBackground fills and Init empties. As a function-local static it is
// built on first use.
engine::Preload<LoadedConfig>& Preloaded() {
  static engine::Preload<LoadedConfig> preloaded;
  return preloaded;
}

}  // namespace

void ConfigMgr::LoadInBackground() {
  // A load that is still pending is left alone, so repeated calls do not start a second one.
  if (!Preloaded().pending()) Preloaded().Start(LoadFromAssets);
}

bool ConfigMgr::Init(std::string* error) {
  // When Take yields nothing, the tables are loaded right here, so Init works with or without an
  // earlier LoadInBackground.
  std::optional<LoadedConfig> loaded = Preloaded().Take();
  if (!loaded) loaded = LoadFromAssets();
  // The manager is installed even after a failed load. Load has emptied it by then, so `instance`
  // is not null but its lookups find nothing; callers have to go by the returned value.
  instance = std::move(loaded->config);
  if (!loaded->ok && error) *error = loaded->error;
  return loaded->ok;
}

bool ConfigMgr::Load(const std::filesystem::path& tablesDir,
                     const std::filesystem::path& configFile, std::string* error) {
  // Everything is read into `fresh`, so this object never holds a half-loaded mix of sheets. Both
  // lambdas write their failure text to the shared `message`.
  ConfigMgr fresh;
  std::string message;
  const auto sheet = [&](std::string_view sheetName) {
    return CsvTable::LoadFile(tablesDir / fmt::format("{}.csv", sheetName), &message);
  };
  const auto loaded = [&]() -> bool {
    // Sheet order as the design has it: name, digit, car, levelProfit, price, upgradeAtt,
    // upgradeCost.
    std::optional<CsvTable> table;
    if (!(table = sheet("table_name_Sheet")) || !ReadNames(*table, fresh.nameList_, &message)) {
      return false;
    }
    if (!(table = sheet("table_digit_Sheet")) || !ReadDigits(*table, fresh.digitList_, &message)) {
      return false;
    }
    // ReadDigits stores one entry per table row in the same order, so `r` serves as the index in
    // both. A letter used by two ids would make GetIDByLetter ambiguous, so the load stops there.
    for (size_t r = 0; r < fresh.digitList_.size(); ++r) {
      const digit& row = fresh.digitList_[r];
      const auto [it, inserted] = fresh.letterToIDDic_.emplace(row.letter, row.id);
      if (!inserted) {
        message = fmt::format("{}: letter \"{}\" already stands for id {}",
                              Where(*table, r, "letter"), row.letter, it->second);
        return false;
      }
    }
    if (!(table = sheet("table_car_Sheet")) || !ReadCars(*table, fresh.carList_, &message)) {
      return false;
    }
    // Moved aside because `table` is reused for the next sheets, while the price check below still
    // needs this one to name the line of a car.
    const CsvTable carTable = std::move(*table);
    if (!(table = sheet("table_levelProfit_Sheet")) ||
        !ReadLevelProfits(*table, fresh.levelProfitList_, &message)) {
      return false;
    }
    if (!(table = sheet("table_price_Sheet")) || !ReadPrices(*table, fresh.priceList_, &message)) {
      return false;
    }
    // Also kept for the message, which names the car's cell and the price file that lacks its
    // rank.
    const std::string priceFile = table->fileName();
    // Spans two sheets, so it can only run once both are read. Afterwards GetPriceByRank finds a
    // row for the rank of every loaded car.
    for (size_t r = 0; r < fresh.carList_.size(); ++r) {
      const int rank = fresh.carList_[r].rank;
      if (!fresh.GetPriceByRank(rank)) {
        message = fmt::format("{}: no price for rank {} in {}", Where(carTable, r, "rank"), rank,
                              priceFile);
        return false;
      }
    }
    if (!(table = sheet("table_upgradeAtt_Sheet")) ||
        !ReadUpgradeAtts(*table, fresh.upgradeAttList_, &message)) {
      return false;
    }
    if (!(table = sheet("table_upgradeCost_Sheet")) ||
        !ReadUpgradeCosts(*table, fresh.upgradeCostList_, &message)) {
      return false;
    }
    // Flattens the wide rows into one entry per rank and level: the row with id 5 becomes the 20
    // entries (1, 5) to (20, 5), which GetUpgradeCostByRankAndLevel searches.
    for (const upgradeCost& row : fresh.upgradeCostList_) {
      for (int rank = 1; rank <= kRankCount; ++rank) {
        const size_t i = rank - 1;
        fresh.carAttCostList_.emplace_back(rank, row.id, row.profit_c[i], row.oil_c[i],
                                           row.speed_c[i]);
      }
    }
    // Every purchase the upgrade panel offers, level 1 up to the top, needs its price.
    for (int level = 1; level <= fresh.GetMaxUpgradeLevel(); ++level) {
      // Asking for rank 1 is enough, because the loop above adds all 20 ranks for each cost row.
      // With 101 attribute rows the top level is 100, so ids 1 to 100 must be present; other ids
      // do no harm.
      if (!fresh.GetUpgradeCostByRankAndLevel(1, level)) {
        message = fmt::format(
            "{}, column 'id': no row with id {}, the price of reaching level "
            "{} (levels go up to {})",
            table->fileName(), level, level, fresh.GetMaxUpgradeLevel());
        return false;
      }
    }
    return ReadGameConfig(configFile, fresh.gameInfoConfig_, &message);
  };

  // A failure also discards what this object held before the call, leaving it empty. The message
  // is logged here, so it is not lost when the caller passes no `error`.
  if (!loaded()) {
    *this = ConfigMgr();
    engine::LogError("Config tables: {}", message);
    return Fail(error, message);
  }
  *this = std::move(fresh);
  return true;
}

// The pointer leads into carList_ and is valid only until the next Load or until the manager is
// replaced. An unknown id gives null.
const car* ConfigMgr::GetCarInfoByID(int id) const {
  for (const car& row : carList_) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

const upgradeAtt* ConfigMgr::FindUpgradeAtt(int rank, int level) const {
  // The three attribute getters index their arrays with rank - 1 and rely on this test to keep
  // that within bounds.
  if (!IsValidRank(rank)) return nullptr;
  for (const upgradeAtt& row : upgradeAttList_) {
    // Level 0 is the row with id 1 and level 7 the row with id 8. A negative level or one above
    // the top matches no row and gives null.
    if (row.id - 1 == level) return &row;  // ids start at 1: no overflow for any level
  }
  return nullptr;
}

// Wraps the typed getters for callers that choose the attribute at run time: profit is gold text,
// oil an int and speed a float. An unknown rank or level gives nullopt, as does a type outside the
// three cases.
std::optional<CarAttValue> ConfigMgr::GetUpgradeAttByRankAndLevel(int rank, int level,
                                                                  CarAttType type) const {
  switch (type) {
    case CarAttType::Profit:
      if (auto v = GetProfitAtt(rank, level)) return CarAttValue(std::move(*v));
      return std::nullopt;
    case CarAttType::Oil:
      if (auto v = GetOilAtt(rank, level)) return CarAttValue(*v);
      return std::nullopt;
    case CarAttType::Speed:
      if (auto v = GetSpeedAtt(rank, level)) return CarAttValue(*v);
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ConfigMgr::GetProfitAtt(int rank, int level) const {
  if (const upgradeAtt* row = FindUpgradeAtt(rank, level)) return row->profit[rank - 1];
  return std::nullopt;
}

std::optional<int> ConfigMgr::GetOilAtt(int rank, int level) const {
  if (const upgradeAtt* row = FindUpgradeAtt(rank, level)) return row->oil[rank - 1];
  return std::nullopt;
}

std::optional<float> ConfigMgr::GetSpeedAtt(int rank, int level) const {
  if (const upgradeAtt* row = FindUpgradeAtt(rank, level)) return row->speed[rank - 1];
  return std::nullopt;
}

// `level` is the level being reached, so going from 4 to 5 asks for 5. Null means the table has no
// price for that step, as for a level above the top.
const UpgradeCostClass* ConfigMgr::GetUpgradeCostByRankAndLevel(int rank, int level) const {
  for (const UpgradeCostClass& entry : carAttCostList_) {
    if (entry.rank == rank && entry.level == level) return &entry;
  }
  return nullptr;
}

const price* ConfigMgr::GetPriceByRank(int id) const {
  for (const price& row : priceList_) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

std::string ConfigMgr::GetLevelProfitBylv(int id) const {
  const levelProfit* first = nullptr;
  for (const levelProfit& row : levelProfitList_) {
    if (row.id == id) return row.param;
    // Remembered during the same pass, so a miss needs no second search. With ids 1 to 3, asking
    // for 2 gives its own factor, while 0 or 9 gives that of id 1.
    if (row.id == 1 && !first) first = &row;
  }
  // Empty text comes back only when no row with id 1 is loaded, as in an empty manager.
  return first ? first->param : std::string();
}

const std::string& ConfigMgr::GetLetterByID(int id) const {
  // The function returns a reference, so a miss needs an empty string that outlives the call.
  static const std::string kNoLetter;
  for (const digit& row : digitList_) {
    if (row.id == id) return row.letter;
  }
  return kNoLetter;
}

int ConfigMgr::GetIDByLetter(std::string_view str) const {
  // 0 means "no letter" for empty text and for unknown letters alike; ReadDigits lets no row use
  // that id.
  if (str.empty()) return 0;
  const auto it = letterToIDDic_.find(str);
  return it == letterToIDDic_.end() ? 0 : it->second;
}

int ConfigMgr::GetMaxUpgradeLevel() const {
  // Level 0 takes up the first row, so 101 rows allow levels 0 to 100. The empty table is handled
  // apart, since the subtraction would otherwise give -1.
  return upgradeAttList_.empty() ? 0 : static_cast<int>(upgradeAttList_.size()) - 1;
}

}  // namespace Rovanta
