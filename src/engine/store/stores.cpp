#include "engine/store/stores.h"

#include <SDL.h>

#include <climits>
#include <set>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/preload.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct State {
  StoreDatabase prefs{"preference store"};
  StoreDatabase save{"save store"};
  StoreDatabase::OpenResult prefsResult = StoreDatabase::OpenResult::Failed;
  StoreDatabase::OpenResult saveResult = StoreDatabase::OpenResult::Failed;
  fs::path dataDir;
  std::set<std::pair<StoreKind, std::string>> wrongTypeReported;
  long droppedWrites = 0;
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
  state.prefs.Close();
  state.save.Close();
  state.prefsResult = state.saveResult = StoreDatabase::OpenResult::Failed;
  state.wrongTypeReported.clear();
  state.droppedWrites = 0;
}

bool OpenState(State& state, const fs::path& dataDir) {
  CloseState(state);
  state.dataDir = dataDir;
  if (dataDir.empty()) {
    LogError("stores: no data folder; running with defaults and saving nothing");
    return false;
  }
  std::error_code ec;
  if (!fs::exists(dataDir, ec)) {
    if (!fs::create_directories(dataDir, ec)) {
      LogError(
          "stores: cannot create the data folder {}: {}; running with defaults and saving "
          "nothing",
          dataDir.string(), ec.message());
      return false;
    }
    fs::permissions(dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
  } else if (!fs::is_directory(dataDir, ec)) {
    LogError("stores: the data folder {} is not a folder; running with defaults and saving nothing",
             dataDir.string());
    return false;
  }
  state.prefsResult = state.prefs.Open(dataDir / Stores::kPrefsFile);
  state.saveResult = state.save.Open(dataDir / Stores::kSaveFile);
  return state.prefs.isOpen() && state.save.isOpen();
}

const char* Label(StoreKind kind) {
  return kind == StoreKind::Prefs ? "preference store" : "save store";
}

std::string_view TypeWord(StoreValueType type) { return StoreValue::TypeName(type); }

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

fs::path Stores::DefaultDataDir() {
  char* path = SDL_GetPrefPath("Rovanta", "Rovanta");
  if (!path) {
    LogError("stores: SDL gives no user data folder: {}", SDL_GetError());
    return {};
  }
  fs::path dir(path);
  SDL_free(path);
  return dir;
}

std::optional<StoreValue> Stores::Read(StoreKind kind, const std::string& key,
                                       std::optional<StoreValueType> type) {
  std::optional<StoreValue> value = Database(kind).Read(key);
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
      LogWarning("{} is not open: '{}' was not saved ({} writes dropped so far)", Label(kind), key,
                 n);
    }
    return false;
  }
  return db.Write(key, value);
}

bool Stores::Exists(StoreKind kind, const std::string& key) { return Database(kind).Exists(key); }

void Stores::Delete(StoreKind kind, const std::string& key) {
  if (Database(kind).isOpen()) Database(kind).Delete(key);
}

void Stores::DeleteAll(StoreKind kind) {
  if (Database(kind).isOpen()) Database(kind).DeleteAll();
}

void Stores::Checkpoint(StoreKind kind) {
  if (Database(kind).isOpen()) Database(kind).Checkpoint();
}

bool Stores::Begin(StoreKind kind) { return Database(kind).Begin(); }
bool Stores::Commit(StoreKind kind) { return Database(kind).Commit(); }
void Stores::Rollback(StoreKind kind) { Database(kind).Rollback(); }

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
  std::optional<StoreValue> value = Database(kind).Read(key);
  if (!value) return std::nullopt;
  return value->ToJson();
}

}  // namespace engine
