#pragma once
// The game's design data: the seven config tables and the settings asset, loaded and checked
// once at start-up, with the lookups the economy and the hub make. Read-only after loading.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "economy/car.h"
#include "economy/digit.h"
#include "economy/game_config.h"
#include "economy/level_profit.h"
#include "economy/name.h"
#include "economy/price.h"
#include "economy/upgrade_att.h"
#include "economy/upgrade_cost.h"
#include "economy/upgrade_cost_class.h"

namespace Rovanta {

// Which attribute GetUpgradeAttByRankAndLevel reads.
enum class CarAttType { Profit = 0, Oil = 1, Speed = 2 };

// An attribute value: profit is a gold string, oil an int, speed a float.
using CarAttValue = std::variant<std::string, int, float>;

class ConfigMgr {
 public:
  static std::unique_ptr<ConfigMgr> instance;

  // Makes `instance` and loads it from the asset folder (tables/*.csv and config.json). On
  // false, `error` names the file, row and column at fault and `instance` holds no tables; the
  // app decides whether to stop.
  static bool Init(std::string* error);
  // Loads the same on a worker thread (a launch starts it beside the window's opening); the
  // next Init takes the result, errors included.
  static void LoadInBackground();

  // Loads and checks every table and the settings. Broken data (a cell of the wrong kind, a
  // gold value FormatScientificString would misread, a rank outside 1..20, a letter used
  // twice, a level or rank some lookup would miss) fails with a message naming file, row and
  // column; the tables then stay empty. A setting missing from the settings file keeps its
  // default and is logged.
  bool Load(const std::filesystem::path& tablesDir, const std::filesystem::path& configFile,
            std::string* error);

  // Lookups; each takes the first row that matches, none when there is no such row.
  const car* GetCarInfoByID(int id) const;
  // The `upgradeAtt` row with id level + 1, column group `rank`: profit (std::string), oil
  // (int) or speed (float).
  std::optional<CarAttValue> GetUpgradeAttByRankAndLevel(int rank, int level,
                                                         CarAttType type) const;
  // Typed forms of GetUpgradeAttByRankAndLevel.
  std::optional<std::string> GetProfitAtt(int rank, int level) const;
  std::optional<int> GetOilAtt(int rank, int level) const;
  std::optional<float> GetSpeedAtt(int rank, int level) const;
  // The prices of reaching `level` for a car of `rank`.
  const UpgradeCostClass* GetUpgradeCostByRankAndLevel(int rank, int level) const;
  const price* GetPriceByRank(int id) const;
  // The reward factor of a rotation position; the factor of position 1 for positions beyond
  // the table ("" only when the table is empty).
  std::string GetLevelProfitBylv(int id) const;
  // The letter for 1000^id; "" when the digit table has no row with that id.
  const std::string& GetLetterByID(int id) const;
  // The id of a letter; 0 for "" and for letters not in the table.
  int GetIDByLetter(std::string_view str) const;

  // The highest level an upgrade can reach: one below the number of `upgradeAtt` rows, since
  // level L reads the row with id L + 1. The upgrade panel shows "Max" at this level, so every
  // reachable level has its attribute row and every purchase up to it has its cost row.
  int GetMaxUpgradeLevel() const;

  const GameConfig& gameInfoConfig() const { return gameInfoConfig_; }
  const std::vector<name>& nameList() const { return nameList_; }
  const std::vector<digit>& digitList() const { return digitList_; }
  const std::vector<car>& carList() const { return carList_; }
  const std::vector<levelProfit>& levelProfitList() const { return levelProfitList_; }
  const std::vector<price>& priceList() const { return priceList_; }
  const std::vector<upgradeAtt>& upgradeAttList() const { return upgradeAttList_; }
  const std::vector<upgradeCost>& upgradeCostList() const { return upgradeCostList_; }
  // Letter -> id of the digit rows.
  const std::map<std::string, int, std::less<>>& letterToIDDic() const { return letterToIDDic_; }
  // The cost table unfolded: 20 entries per cost row (ranks 1..20), in row order.
  const std::vector<UpgradeCostClass>& carAttCostList() const { return carAttCostList_; }

 private:
  const upgradeAtt* FindUpgradeAtt(int rank, int level) const;

  GameConfig gameInfoConfig_;
  std::vector<name> nameList_;
  std::vector<digit> digitList_;
  std::vector<car> carList_;
  std::vector<levelProfit> levelProfitList_;
  std::vector<price> priceList_;
  std::vector<upgradeAtt> upgradeAttList_;
  std::vector<upgradeCost> upgradeCostList_;
  std::map<std::string, int, std::less<>> letterToIDDic_;
  std::vector<UpgradeCostClass> carAttCostList_;
};

}  // namespace Rovanta
