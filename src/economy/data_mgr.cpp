#include "economy/data_mgr.h"

#include <algorithm>

#include "economy/config_mgr.h"
#include "economy/gold_string_util.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace Rovanta {

std::unique_ptr<DataMgr> DataMgr::instance;

namespace {

using engine::SaveStore;

// The per-car level keys carry an underscore the key constants lack: "ProfitAddLv_3".
std::string LevelKey(const char* prefix, int carID) { return prefix + std::to_string(carID); }

// Reads a value, or stores and answers its default when the key is absent.
template <typename T>
T LoadOrCreate(const std::string& key, const T& def) {
  if (!SaveStore::KeyExists(key)) {
    SaveStore::Save<T>(key, def);
    return def;
  }
  return SaveStore::Load<T>(key, def);
}

// The model number is the last two characters of the model path; the tables are checked to
// end in two digits.
int ModelNumber(const car& row) {
  const std::string& m = row.model;
  if (m.size() < 2) return 1;
  const auto digitAt = [&](size_t i) {
    const char c = m[i];
    return c >= '0' && c <= '9' ? c - '0' : 0;
  };
  return digitAt(m.size() - 2) * 10 + digitAt(m.size() - 1);
}

}  // namespace

void DataMgr::Init() { instance = std::make_unique<DataMgr>(); }

std::string DataMgr::GetGold() { return LoadOrCreate<std::string>(GOLD, "0"); }

void DataMgr::SetGold(const std::string& gold, bool isSub) {
  SaveStore::Save<std::string>(GOLD, GoldStringUtil::GoldCompute(GetGold(), gold, isSub));
}

bool DataMgr::GetInitGold() {
  // A value of another type reads as true: a damaged entry must never grant the gold twice.
  if (SaveStore::KeyExists(INITGOLD)) return SaveStore::Load<bool>(INITGOLD, true);
  SetGold(initLimitGold, false);
  SaveStore::Save<bool>(INITGOLD, true);
  return true;
}

std::vector<int> DataMgr::GetOwnCarList() {
  return SaveStore::Load<std::vector<int>>(OWNCARLIST, {});
}

void DataMgr::AddOwnCarList(int carID) {
  std::vector<int> owned = GetOwnCarList();
  if (std::find(owned.begin(), owned.end(), carID) != owned.end()) return;
  owned.push_back(carID);
  SaveStore::Save<std::vector<int>>(OWNCARLIST, owned);
}

int DataMgr::GetBestCarID(bool isGetModelID) {
  const ConfigMgr* config = ConfigMgr::instance.get();
  const car* best = nullptr;
  if (config) {
    for (int id : GetOwnCarList()) {
      const car* row = config->GetCarInfoByID(id);
      if (!row) {
        engine::LogWarning("Owned car {} is not in the car table", id);
        continue;
      }
      if (!best || row->rank > best->rank) best = row;
    }
    if (!best && !config->carList().empty()) best = &config->carList().front();
  }
  if (!best) return isGetModelID ? 1 : 0;
  return isGetModelID ? ModelNumber(*best) : best->id;
}

int DataMgr::GetProfitAddLv(int carID) { return LoadOrCreate(LevelKey("ProfitAddLv_", carID), 0); }
int DataMgr::GetOilAddLv(int carID) { return LoadOrCreate(LevelKey("OilAddLv_", carID), 0); }
int DataMgr::GetSpeedAddLv(int carID) { return LoadOrCreate(LevelKey("SpeedAddLv_", carID), 0); }

void DataMgr::SetProfitAddLv(int lv, int carID) {
  SaveStore::Save<int>(LevelKey("ProfitAddLv_", carID), lv);
}
void DataMgr::SetOilAddLv(int lv, int carID) {
  SaveStore::Save<int>(LevelKey("OilAddLv_", carID), lv);
}
void DataMgr::SetSpeedAddLv(int lv, int carID) {
  SaveStore::Save<int>(LevelKey("SpeedAddLv_", carID), lv);
}

engine::DateTime DataMgr::GetLastOffLineTime() {
  return LoadOrCreate(LAST_OFFLINE_TIME, engine::Clock::Now());
}

void DataMgr::SetLastOffLineTime() {
  SaveStore::Save<engine::DateTime>(LAST_OFFLINE_TIME, engine::Clock::Now());
}

int DataMgr::GetMiniGameIndex() { return LoadOrCreate(MINIGAMEINDEX, 0); }

void DataMgr::SetMiniGameIndex(int index) {
  if (index > GetMiniGameIndex()) SaveStore::Save<int>(MINIGAMEINDEX, index);
}

bool DataMgr::GetRemoveAd() { return LoadOrCreate(REMOVEAD, false); }
void DataMgr::SetRemoveAd() { SaveStore::Save<bool>(REMOVEAD, true); }

bool DataMgr::GetIsAudio() { return LoadOrCreate(ISAUDIO, true); }
void DataMgr::SetIsAudio(bool isAudio) { SaveStore::Save<bool>(ISAUDIO, isAudio); }

}  // namespace Rovanta
