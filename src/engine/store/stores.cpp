#include "engine/store/stores.h"

#include <chrono>
#include <climits>
#include <map>
#include <vector>
#include <set>
#include <utility>

#include "engine/core/file_safety.h"
#include "engine/core/log.h"
#include "engine/core/preload.h"
#include "engine/platform/os/platform_files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Changes a store could not take (a full disk, a store that is read-only or could not be
// opened): kept in memory, read as if stored, and written when the store takes them again.
struct Unsaved {
  std::map<std::string, std::optional<StoreValue>> kept;  // nullopt: a delete
  // The changes of the open transaction, in order: kept as a whole if its commit fails.
  std::vector<std::pair<std::string, std::optional<StoreValue>>> transaction;
  int depth = 0;          // open Begin calls
  bool inFile = false;    // the open transaction is one of the file's too
  bool dropped = false;   // a part of the open transaction gave up: it ends with nothing
  std::chrono::steady_clock::time_point lastTry{};
  std::chrono::steady_clock::time_point lastReopen{};
};

struct State {
  StoreDatabase prefs{"preference store"};
  StoreDatabase save{"save store"};
  StoreDatabase::OpenResult prefsResult = StoreDatabase::OpenResult::Failed;
  StoreDatabase::OpenResult saveResult = StoreDatabase::OpenResult::Failed;
  fs::path dataDir;
  std::set<std::pair<StoreKind, std::string>> wrongTypeReported;
  long droppedWrites = 0;
  Unsaved unsaved[2];
  // An outage runs from the first change a store does not take (or a read-only open) until
  // everything kept is saved; the player is told of each one.
  bool inOutage = false;
  int outages = 0;
  int outagesTold = 0;
  std::vector<std::pair<StoreKind, StoreDatabase::Damage>> damage;
  bool opened = false;  // Open was called and no Close since: a store that failed may open later
};

State& RawState() {
  static State state;
  return state;
}

Preload<bool>& Opening() {
  static Preload<bool> opening;
  return opening;
}

// Every use of the stores goes through here, so one opened in the background is finished first.
State& GetState() {
  if (Opening().pending()) Opening().Take();
  return RawState();
}

void CloseState(State& state) {
  for (int k = 0; k < 2; ++k) {
    if (!state.unsaved[k].kept.empty()) {
      LogError("{}: {} changes could not be saved and are lost with this run",
               k == 0 ? "preference store" : "save store", state.unsaved[k].kept.size());
    }
    state.unsaved[k] = Unsaved{};
  }
  state.inOutage = state.opened = false;
  state.outages = state.outagesTold = 0;
  state.damage.clear();
  state.prefs.Close();
  state.save.Close();
  state.prefsResult = state.saveResult = StoreDatabase::OpenResult::Failed;
  state.wrongTypeReported.clear();
  state.droppedWrites = 0;
}

bool OpenState(State& state, const fs::path& dataDir) {
  CloseState(state);
  state.dataDir = dataDir;
  state.opened = true;
  if (dataDir.empty()) {
    LogError("stores: no data folder; running with defaults and saving nothing");
    return false;
  }
  // Made user-only, or tightened when it exists (an older run, another umask).
  std::string why;
  if (!MakeUserOnlyFolder(dataDir, &why)) {
    LogError("stores: the data folder {} cannot be used ({}); running with defaults and saving "
             "nothing",
             dataDir.string(), why);
    return false;
  }
  state.prefsResult = state.prefs.Open(dataDir / Stores::kPrefsFile);
  state.saveResult = state.save.Open(dataDir / Stores::kSaveFile);
  for (auto [kind, db] : {std::pair{StoreKind::Prefs, &state.prefs}, std::pair{StoreKind::Save, &state.save}}) {
    for (auto& d : db->TakeDamage()) state.damage.emplace_back(kind, std::move(d));
    if (db->readOnly() && !state.inOutage) {
      state.inOutage = true;
      ++state.outages;
    }
  }
  return state.prefs.isOpen() && state.save.isOpen();
}

const char* Label(StoreKind kind) {
  return kind == StoreKind::Prefs ? "preference store" : "save store";
}

std::string_view TypeWord(StoreValueType type) { return StoreValue::TypeName(type); }

Unsaved& UnsavedOf(StoreKind kind) { return GetState().unsaved[kind == StoreKind::Prefs ? 0 : 1]; }

// The newest change of `key` not yet in the file: outer nullopt when there is none, inner
// nullopt for a delete.
std::optional<std::optional<StoreValue>> UnsavedValue(StoreKind kind, const std::string& key) {
  Unsaved& u = UnsavedOf(kind);
  for (auto it = u.transaction.rbegin(); it != u.transaction.rend(); ++it) {
    if (it->first == key) return it->second;
  }
  if (auto it = u.kept.find(key); it != u.kept.end()) return it->second;
  return std::nullopt;
}

// Writes one change to the file; false when the store does not take it.
bool Apply(StoreDatabase& db, const std::string& key, const std::optional<StoreValue>& value) {
  if (!db.isOpen()) return false;
  return value ? db.Write(key, *value) : db.Delete(key);
}

// Writes the kept changes as one transaction when the store takes them again; tried at most
// once a second (a full disk answers slowly), and never inside a transaction of the game's.
void TryToSaveKept(StoreKind kind, bool now = false) {
  Unsaved& u = UnsavedOf(kind);
  StoreDatabase& db = Stores::Database(kind);
  if (u.kept.empty() || u.depth > 0) return;
  const auto t = std::chrono::steady_clock::now();
  if (!now && t - u.lastTry < std::chrono::seconds(1)) return;
  u.lastTry = t;
  if (db.readOnly()) {
    // A disk that refused writes may take them again (space freed): at most every few seconds,
    // as reopening checks the file.
    if (!now && t - u.lastReopen < std::chrono::seconds(5)) return;
    u.lastReopen = t;
    if (!db.ReopenWritable()) return;
  }
  if (!db.isOpen()) {
    // A store that could not be made at the start may be made now (the folder can be created
    // again). One that exists but could not be read is never written: what waits in memory
    // grew from defaults and would overwrite the progress in it.
    const fs::path& dir = GetState().dataDir;
    if (!GetState().opened || dir.empty() || !fs::is_directory(dir)) return;
    const fs::path file = dir / (kind == StoreKind::Prefs ? Stores::kPrefsFile : Stores::kSaveFile);
    std::error_code ec;
    if (fs::exists(file, ec) || ec) return;
    db.Open(file);
    if (!db.isOpen()) return;
  }
  if (!db.Begin()) return;
  bool ok = true;
  for (const auto& [key, value] : u.kept) ok = ok && Apply(db, key, value);
  if (ok) {
    ok = db.Commit();
  } else {
    db.Rollback();
  }
  if (ok) {
    Log("{}: the {} changes kept in memory are saved now", Label(kind), u.kept.size());
    u.kept.clear();
    State& state = GetState();
    // The outage is over once nothing waits and both stores write: a next one is told anew.
    if (state.unsaved[0].kept.empty() && state.unsaved[1].kept.empty() &&
        !state.prefs.readOnly() && !state.save.readOnly()) {
      state.inOutage = false;
    }
  }
}

// A change the store did not take: kept, and said once in the log.
void Keep(StoreKind kind, const std::string& key, std::optional<StoreValue> value) {
  Unsaved& u = UnsavedOf(kind);
  if (u.kept.empty()) {
    LogWarning("{} does not take '{}': changes are kept in memory and saved when it works again",
               Label(kind), key);
  }
  u.kept[key] = std::move(value);
  State& state = GetState();
  if (!state.inOutage) {
    state.inOutage = true;
    ++state.outages;
  }
}

// Every change goes through here: straight to the file, or kept while the file does not take
// it (or older changes still wait, which must not land over a newer one).
bool Change(StoreKind kind, const std::string& key, std::optional<StoreValue> value) {
  StoreDatabase& db = Stores::Database(kind);
  Unsaved& u = UnsavedOf(kind);
  if (u.depth > 0) {
    u.transaction.emplace_back(key, value);
    return u.inFile && Apply(db, key, value);
  }
  TryToSaveKept(kind);
  if (u.kept.empty() && Apply(db, key, value)) return true;
  Keep(kind, key, std::move(value));
  return false;
}

std::optional<StoreValue> PrefFromJson(const nlohmann::json& value, std::string& error) {
  if (value.is_number_integer()) {
    bool fits = value.is_number_unsigned()
                    ? value.get<uint64_t>() <= INT_MAX
                    : value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX;
    if (fits) return StoreValue::FromInt(static_cast<int>(value.get<int64_t>()));
    error = value.dump() + " does not fit an int";
    return std::nullopt;
  }
  if (value.is_number_float()) return StoreValue::FromFloat(value.get<float>());
  if (value.is_string()) return StoreValue::FromString(value.get<std::string>());
  error = "a preference is an int (3), a float (2.5) or a string (\"text\"), not " + value.dump();
  return std::nullopt;
}

std::optional<StoreValue> SaveFromJson(const nlohmann::json& value, std::string& error) {
  auto asInt = [](const nlohmann::json& v) -> std::optional<int> {
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() > INT_MAX) return std::nullopt;
    } else if (v.get<int64_t>() < INT_MIN || v.get<int64_t>() > INT_MAX) {
      return std::nullopt;
    }
    return static_cast<int>(v.get<int64_t>());
  };
  if (value.is_string()) return StoreValue::FromString(value.get<std::string>());
  if (value.is_boolean()) return StoreValue::FromBool(value.get<bool>());
  if (value.is_number_integer()) {
    if (auto i = asInt(value)) return StoreValue::FromInt(*i);
    error = value.dump() + " does not fit an int";
    return std::nullopt;
  }
  if (value.is_array()) {
    std::vector<int> list;
    for (const auto& item : value) {
      auto i = asInt(item);
      if (!i) {
        error = "a list holds ints only, not " + item.dump();
        return std::nullopt;
      }
      list.push_back(*i);
    }
    return StoreValue::FromIntList(std::move(list));
  }
  if (value.is_object() && value.size() == 1 && value.contains("datetime") &&
      value["datetime"].is_string()) {
    if (auto dt = StoreValue::DateTimeFromText(value["datetime"].get<std::string>())) {
      return StoreValue::FromDateTime(*dt);
    }
    error = "a date-time reads \"yyyy-MM-dd HH:mm:ss\", not " + value["datetime"].dump();
    return std::nullopt;
  }
  error =
      "a saved value is a string, a bool, an int, a list of ints or {\"datetime\": "
      "\"yyyy-MM-dd HH:mm:ss\"}, not " +
      value.dump();
  return std::nullopt;
}

}  // namespace

StoreDatabase& Stores::Database(StoreKind kind) {
  return kind == StoreKind::Prefs ? GetState().prefs : GetState().save;
}

StoreDatabase::OpenResult Stores::LastOpenResult(StoreKind kind) {
  return kind == StoreKind::Prefs ? GetState().prefsResult : GetState().saveResult;
}

bool Stores::Open(const fs::path& dataDir) { return OpenState(GetState(), dataDir); }

void Stores::OpenInBackground(const fs::path& dataDir, std::function<void(bool)> done) {
  State& state = GetState();  // a background open still running ends first
  Opening().Start([&state, dataDir, done = std::move(done)] {
    const bool ok = OpenState(state, dataDir);
    if (done) done(ok);
    return ok;
  });
}

void Stores::Close() { CloseState(GetState()); }

bool Stores::IsOpen(StoreKind kind) { return Database(kind).isOpen(); }

const fs::path& Stores::DataDir() { return GetState().dataDir; }

fs::path Stores::DefaultDataDir() { return PlatformFiles::PrefPath(); }

std::optional<StoreValue> Stores::Read(StoreKind kind, const std::string& key,
                                       std::optional<StoreValueType> type) {
  std::optional<StoreValue> value;
  if (auto kept = UnsavedValue(kind, key)) {
    value = *kept;
  } else {
    value = Database(kind).Read(key);
  }
  if (value && type && value->type != *type) {
    // Reading a key as another type is a bug in the caller; say so once, then stay quiet.
    if (GetState().wrongTypeReported.emplace(kind, key).second) {
      LogWarning("{}: '{}' is stored as {}, read as {}: the default is used", Label(kind), key,
                 TypeWord(value->type), TypeWord(*type));
    }
    return std::nullopt;
  }
  return value;
}

bool Stores::Write(StoreKind kind, const std::string& key, const StoreValue& value) {
  StoreDatabase& db = Database(kind);
  if (!db.isOpen()) {
    long n = ++GetState().droppedWrites;
    // 1st, 10th, 100th ...: enough to notice without flooding the log.
    bool report = false;
    for (long p = 1; p <= n && !report; p *= 10) report = p == n;
    if (report) {
      LogWarning("{} is not open: '{}' was not saved ({} writes kept in memory so far)",
                 Label(kind), key, n);
    }
  }
  return Change(kind, key, value);
}

bool Stores::Exists(StoreKind kind, const std::string& key) {
  if (auto kept = UnsavedValue(kind, key)) return kept->has_value();
  return Database(kind).Exists(key);
}

void Stores::Delete(StoreKind kind, const std::string& key) { Change(kind, key, std::nullopt); }

bool Stores::HasUnsavedChanges() {
  return !UnsavedOf(StoreKind::Prefs).kept.empty() || !UnsavedOf(StoreKind::Save).kept.empty();
}

bool Stores::TakeUnsavedNotice() {
  State& state = GetState();
  if (state.outagesTold == state.outages) return false;
  state.outagesTold = state.outages;
  return true;
}

std::vector<std::pair<StoreKind, StoreDatabase::Damage>> Stores::TakeDamage() {
  return std::exchange(GetState().damage, {});
}

bool Stores::IsReadOnly(StoreKind kind) { return Database(kind).readOnly(); }

void Stores::SaveUnsavedChanges() {
  TryToSaveKept(StoreKind::Prefs, true);
  TryToSaveKept(StoreKind::Save, true);
}

void Stores::DeleteAll(StoreKind kind) {
  if (Database(kind).isOpen()) Database(kind).DeleteAll();
}

void Stores::Checkpoint(StoreKind kind) {
  if (Database(kind).isOpen()) Database(kind).Checkpoint();
}

bool Stores::Begin(StoreKind kind) {
  StoreDatabase& db = Database(kind);
  Unsaved& u = UnsavedOf(kind);
  if (u.depth > 0) {
    ++u.depth;
    if (u.inFile) db.Begin();
    return true;
  }
  TryToSaveKept(kind);
  u.depth = 1;
  u.transaction.clear();
  u.dropped = false;
  // While older changes wait in memory, the transaction's wait with them, behind them: the file
  // then takes them all in one change.
  u.inFile = u.kept.empty() && db.Begin();
  return true;
}

bool Stores::Commit(StoreKind kind) {
  StoreDatabase& db = Database(kind);
  Unsaved& u = UnsavedOf(kind);
  if (u.depth == 0) return false;
  --u.depth;
  const bool ok = u.inFile && db.Commit();
  if (u.depth > 0) return !u.dropped;
  if (!u.dropped && !ok) {
    // The file did not take the change: it waits in memory as a whole, read as if stored.
    for (auto& [key, value] : u.transaction) Keep(kind, key, std::move(value));
  }
  const bool saved = ok && !u.dropped;
  u.transaction.clear();
  u.inFile = u.dropped = false;
  return saved;
}

void Stores::Rollback(StoreKind kind) {
  StoreDatabase& db = Database(kind);
  Unsaved& u = UnsavedOf(kind);
  if (u.depth == 0) return;
  --u.depth;
  if (u.inFile) db.Rollback();
  u.dropped = true;
  if (u.depth == 0) {
    u.transaction.clear();
    u.inFile = u.dropped = false;
  }
}

nlohmann::json Stores::DumpJson() {
  nlohmann::json dump = {{"prefs", nlohmann::json::object()}, {"save", nlohmann::json::object()}};
  for (auto [kind, name] :
       {std::pair{StoreKind::Prefs, "prefs"}, std::pair{StoreKind::Save, "save"}}) {
    for (const auto& [key, value] : Database(kind).ReadAll()) dump[name][key] = value.ToJson();
  }
  return dump;
}

bool Stores::SetFromJson(StoreKind kind, const std::string& key, const nlohmann::json& value,
                         std::string* error) {
  std::string why;
  std::optional<StoreValue> stored =
      kind == StoreKind::Prefs ? PrefFromJson(value, why) : SaveFromJson(value, why);
  if (stored && !IsOpen(kind)) why = std::string(Label(kind)) + " is not open";
  if (!stored || !IsOpen(kind)) {
    if (error) *error = why;
    return false;
  }
  if (!Database(kind).Write(key, *stored)) {
    if (error) *error = "writing '" + key + "' to the " + Label(kind) + " failed";
    return false;
  }
  return true;
}

std::optional<nlohmann::json> Stores::GetAsJson(StoreKind kind, const std::string& key) {
  std::optional<StoreValue> value = Read(kind, key);
  if (!value) return std::nullopt;
  return value->ToJson();
}

}  // namespace engine
