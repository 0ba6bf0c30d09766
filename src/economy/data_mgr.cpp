/*
 * Keeps the player's progress in SaveStore: gold, owned cars, upgrade levels, offline earnings and
 * a few flags. Reads go to the store each time and pass a check, so a damaged entry is replaced by
 * a default or treated as absent instead of reaching the game. Gold written here goes through
 * FitGold, which keeps it within the digit limit. Changes that belong together, such as a payout
 * and the clearing of what was owed, share one transaction. Level checks and the choice of best
 * car also need ConfigMgr's tables, and have fallbacks for when these are not loaded.
 */
#include "economy/data_mgr.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "economy/config_mgr.h"
#include "economy/gold_string_util.h"
#include "economy/reward_pacer.h"
#include "engine/core/log.h"
#include "engine/store/save_store.h"

namespace Rovanta {

std::unique_ptr<DataMgr> DataMgr::instance;

namespace {

using engine::SaveStore;

// The per-car level keys carry an underscore the key constants lack: "ProfitAddLv_3".
std::string LevelKey(const char* prefix, int carID) { return prefix + std::to_string(carID); }

// Digits only, and within the limit once leading zeros are dropped.
bool IsGoldAmount(const std::string& gold) {
  if (gold.empty() || gold.find_first_not_of("0123456789") != std::string::npos) return false;
  const size_t first = gold.find_first_not_of('0');
  // All zeros pass, as no significant digit is left to count. For "0012", first is 2 and two
  // digits count towards the limit.
  return first == std::string::npos || gold.size() - first <= DataMgr::kMaxGoldDigits;
}

bool IsPendingSeconds(int s) { return s >= 0 && s <= DataMgr::kMaxOfflineSeconds; }

// An upgrade level: from 0 to the tables' top level (any non-negative level without tables).
bool IsLevel(int lv) {
  const ConfigMgr* config = ConfigMgr::instance.get();
  // With an empty table GetMaxUpgradeLevel would give -1 and every saved level would fail, so the
  // limit is lifted until there are rows.
  const int top = config && !config->upgradeAttList().empty() ? config->GetMaxUpgradeLevel() : INT_MAX;
  return lv >= 0 && lv <= top;
}

bool IsNonNegative(int v) { return v >= 0; }

bool IsTime(const engine::DateTime& t) { return engine::Clock::InRange(t); }

bool IsOwnedList(const std::vector<int>& list) {
  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  // Sorting a copy puts equal ids side by side and the smallest in front: {3, 1, 3} becomes {1, 3,
  // 3} and is refused. The saved order itself stays as it was.
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  return sorted.empty() || sorted.front() >= 0;
}

// The stored value when it is there, of its type and passes `valid`; otherwise nullopt, and a
// value that is there but fails is set aside first.
template <typename T, typename Valid>
std::optional<T> LoadChecked(const std::string& key, Valid valid, const char* rule) {
  if (!SaveStore::KeyExists(key)) return std::nullopt;
  std::optional<T> value = SaveStore::TryLoad<T>(key);
  if (value && valid(*value)) return value;
  // An entry whose value does not read as its type was set aside by the read already.
  if (SaveStore::KeyExists(key)) SaveStore::SetAside(key, value ? rule : "stored as another type");
  return std::nullopt;
}

// Reads a checked value, or stores and answers its default when the key is absent or failed.
template <typename T, typename Valid>
T LoadOrCreate(const std::string& key, const T& def, Valid valid, const char* rule) {
  // The default is written back at once, so later reads find a valid entry.
  if (std::optional<T> value = LoadChecked<T>(key, valid, rule)) return *value;
  SaveStore::Save<T>(key, def);
  return def;
}

int LoadLevel(const std::string& key) {
  return LoadOrCreate(key, 0, IsLevel, "not an upgrade level of the tables");
}

// The model number is the last two characters of the model path; the tables are checked to
// end in two digits.
int ModelNumber(const car& row) {
  // A path ending in "07" gives 0 * 10 + 7 = 7. A character that is no digit counts as 0, and a
  // path too short for two characters gives 1.
  const std::string& m = row.model;
  if (m.size() < 2) return 1;
  const auto digitAt = [&](size_t i) {
    const char c = m[i];
    return c >= '0' && c <= '9' ? c - '0' : 0;
  };
  return digitAt(m.size() - 2) * 10 + digitAt(m.size() - 1);
}

}  // namespace

void DataMgr::Init() {
  instance = std::make_unique<DataMgr>();
  // The paced offers read their rest from this store afresh.
  RewardPacer::Reset();
}

// Drops leading zeros first, so that only significant digits count towards the limit: "0012"
// becomes "12", while "" and "000" become "0". An amount over the limit turns into kMaxGoldDigits
// nines, the largest that fits.
std::string DataMgr::FitGold(std::string gold, bool* capped) {
  const size_t first = gold.find_first_not_of('0');
  gold.erase(0, first == std::string::npos ? gold.size() : first);
  if (gold.empty()) gold = "0";
  const bool over = gold.size() > kMaxGoldDigits;
  if (over) gold.assign(kMaxGoldDigits, '9');
  if (capped) *capped = over;
  return gold;
}

std::string DataMgr::GetGold() {
  return FitGold(LoadOrCreate<std::string>(GOLD, "0", IsGoldAmount,
                                           "not a gold amount in decimal digits"));
}

void DataMgr::SetGold(const std::string& gold, bool isSub) {
  bool capped = false;
  const std::string fitted = FitGold(GoldStringUtil::GoldCompute(GetGold(), gold, isSub), &capped);
  // The flag stays up until TakeGoldLimitNotice clears it, so repeated income at the limit logs
  // one warning and not one per call.
  if (capped && !goldLimitNotice_) {
    engine::LogWarning("Gold reached its limit of {} digits; it stays there", kMaxGoldDigits);
  }
  goldLimitNotice_ = goldLimitNotice_ || capped;
  SaveStore::Save<std::string>(GOLD, fitted);
}

bool DataMgr::TakeGoldLimitNotice() { return std::exchange(goldLimitNotice_, false); }

bool DataMgr::GetInitGold() {
  // The presence of the key decides, not its value: once it exists, no path below reaches the
  // grant.
  if (SaveStore::KeyExists(INITGOLD)) {
    if (std::optional<bool> done = SaveStore::TryLoad<bool>(INITGOLD)) return *done;
    // A damaged mark is set aside and the grant counts as done: it is never granted twice.
    if (SaveStore::KeyExists(INITGOLD)) SaveStore::SetAside(INITGOLD, "stored as another type");
    SaveStore::Save<bool>(INITGOLD, true);
    return true;
  }
  // The grant and its mark are one change: a kill between them must not grant it again.
  SaveStore::Transaction grant;
  SetGold(initLimitGold, false);
  SaveStore::Save<bool>(INITGOLD, true);
  grant.Commit();
  return true;
}

// Unlike LoadOrCreate, a missing or rejected list gives an empty one without storing it.
std::vector<int> DataMgr::GetOwnCarList() {
  return LoadChecked<std::vector<int>>(OWNCARLIST, IsOwnedList, "not a list of distinct car ids")
      .value_or(std::vector<int>{});
}

void DataMgr::AddOwnCarList(int carID) {
  std::vector<int> owned = GetOwnCarList();
  // A repeated id would make IsOwnedList reject the whole list at the next read, and all owned
  // cars with it.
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
      // The strict comparison keeps the car bought earlier when two share the highest rank.
      if (!best || row->rank > best->rank) best = row;
    }
    // With no usable owned car, the first row of the table stands in.
    if (!best && !config->carList().empty()) best = &config->carList().front();
  }
  if (!best) return isGetModelID ? 1 : 0;
  return isGetModelID ? ModelNumber(*best) : best->id;
}

int DataMgr::GetProfitAddLv(int carID) { return LoadLevel(LevelKey("ProfitAddLv_", carID)); }
int DataMgr::GetOilAddLv(int carID) { return LoadLevel(LevelKey("OilAddLv_", carID)); }
int DataMgr::GetSpeedAddLv(int carID) { return LoadLevel(LevelKey("SpeedAddLv_", carID)); }

// The level is stored unchecked. One outside IsLevel's range is dropped at the next read, which
// then answers 0.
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
  // On a first start this stores the present moment, so no offline time has built up yet.
  return LoadOrCreate(LAST_OFFLINE_TIME, engine::Clock::Now(), IsTime, "a time out of range");
}

void DataMgr::SetLastOffLineTime() {
  const engine::DateTime now = engine::Clock::Now();
  SaveStore::Transaction stamp;
  SaveStore::Save<engine::DateTime>(LAST_OFFLINE_TIME, now);
  const auto latest = LoadChecked<engine::DateTime>(LATEST_SEEN_TIME, IsTime, "a time out of range");
  // This mark only moves forward here. After the clock is turned back, LAST_OFFLINE_TIME drops but
  // this one keeps the later time.
  if (!latest || *latest < now) SaveStore::Save<engine::DateTime>(LATEST_SEEN_TIME, now);
  stamp.Commit();
}

bool DataMgr::RepairClockFault() {
  const engine::DateTime now = engine::Clock::Now();
  const engine::DateTime last = GetLastOffLineTime();
  const auto latest = LoadChecked<engine::DateTime>(LATEST_SEEN_TIME, IsTime, "a time out of range");
  const engine::DateTime ahead = latest && *latest > last ? *latest : last;
  // A lead of up to kClockFaultSeconds is left alone; only a larger one counts as a fault.
  if (ahead.unixSeconds - now.unixSeconds <= kClockFaultSeconds) return false;
  engine::LogWarning(
      "Clock fault: the game last saw {}, the clock says {}; the device's date was wrong once. "
      "Both times are brought back to now: this start pays no offline time",
      ahead.ToLocalString(), now.ToLocalString());
  SaveStore::Transaction repair;
  SaveStore::Save<engine::DateTime>(LAST_OFFLINE_TIME, now);
  SaveStore::Save<engine::DateTime>(LATEST_SEEN_TIME, now);
  repair.Commit();
  return true;
}

engine::DateTime DataMgr::GetOfflineStart() {
  // The repair comes before the reads below, since it may rewrite both times. Taking the later of
  // the two means a clock set back by a little does not open time already counted: with last at
  // 600 and latest at 1000, counting starts at 1000.
  RepairClockFault();
  const engine::DateTime last = GetLastOffLineTime();
  const auto latest = LoadChecked<engine::DateTime>(LATEST_SEEN_TIME, IsTime, "a time out of range");
  return latest && *latest > last ? *latest : last;
}

std::string DataMgr::GetOfflinePendingGold() {
  const auto gold = LoadChecked<std::string>(OFFLINE_PENDING_GOLD, IsGoldAmount,
                                             "not a gold amount in decimal digits");
  // Nothing pending gives "", which differs from a stored amount of "0".
  return gold ? FitGold(*gold) : std::string();
}

int DataMgr::GetOfflinePendingSeconds() {
  return LoadChecked<int>(OFFLINE_PENDING_SECONDS, IsPendingSeconds,
                          "not a time from 0 to the offline cap")
      .value_or(0);
}

void DataMgr::AddOfflinePending(int seconds, const std::string& gold) {
  SaveStore::Transaction settle;
  const std::string pending = GetOfflinePendingGold();
  SaveStore::Save<std::string>(OFFLINE_PENDING_GOLD,
                               FitGold(GoldStringUtil::NumberStringPlus(pending, gold)));
  const int waiting = GetOfflinePendingSeconds();
  // The stored wait never exceeds the cap, so the upper bound is at least 0, as std::clamp
  // requires. Once the cap is reached, further seconds add nothing, though gold is still added.
  SaveStore::Save<int>(OFFLINE_PENDING_SECONDS,
                       std::clamp(seconds, 0, kMaxOfflineSeconds - waiting) + waiting);
  SetLastOffLineTime();
  settle.Commit();
}

// Credits the amount passed in, not the stored one, so the caller settles the final sum. Credit
// and deletion share a transaction, or an interruption between them could pay the same earnings
// twice.
void DataMgr::PayOfflinePending(const std::string& gold) {
  SaveStore::Transaction pay;
  SetGold(gold, false);
  SaveStore::DeleteKey(OFFLINE_PENDING_GOLD);
  SaveStore::DeleteKey(OFFLINE_PENDING_SECONDS);
  pay.Commit();
}

int DataMgr::GetMiniGameIndex() {
  return LoadOrCreate(MINIGAMEINDEX, 0, IsNonNegative, "a negative position");
}

void DataMgr::SetMiniGameIndex(int index) {
  // Progress only goes up: with 5 stored, a call with 3 changes nothing.
  if (index > GetMiniGameIndex()) SaveStore::Save<int>(MINIGAMEINDEX, index);
}

// Either bool is valid, so the rule text stays empty: only an entry of another type can fail, and
// that has its own message.
bool DataMgr::GetRemoveAd() { return LoadOrCreate(REMOVEAD, false, [](bool) { return true; }, ""); }
void DataMgr::SetRemoveAd() { SaveStore::Save<bool>(REMOVEAD, true); }

bool DataMgr::GetIsAudio() { return LoadOrCreate(ISAUDIO, true, [](bool) { return true; }, ""); }
void DataMgr::SetIsAudio(bool isAudio) { SaveStore::Save<bool>(ISAUDIO, isAudio); }

}  // namespace Rovanta
