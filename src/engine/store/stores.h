#pragma once
// Opens the player's two stores (preferences and saved progress) in the data folder, and answers
// for them as a whole: the scenario runner sets, checks and dumps their entries as JSON here.

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/store_database.h"
#include "engine/store/store_value.h"

namespace engine {

enum class StoreKind { Prefs, Save };

class Stores {
 public:
  // The files inside the data folder: PlayerPrefs lives in prefs.db, SaveStore in save.db.
  static constexpr const char* kPrefsFile = "prefs.db";
  static constexpr const char* kSaveFile = "save.db";

  // Opens both stores in dataDir (created with user-only access if missing), closing any open
  // ones first. False when either store could not be opened: that one then reads as empty and
  // drops writes, and the game goes on.
  static bool Open(const std::filesystem::path& dataDir);
  // The same on the preload worker thread (a launch opens the window meanwhile); done, if
  // given, runs there with the result. Any use of the stores waits for it to finish.
  static void OpenInBackground(const std::filesystem::path& dataDir, std::function<void(bool)> done = {});
  static void Close();
  static bool IsOpen(StoreKind kind);
  static const std::filesystem::path& DataDir();
  // The user's data folder (PlatformFiles::PrefPath: SDL's natively, "/save" in the browser);
  // empty if the system gives none.
  static std::filesystem::path DefaultDataDir();
  // The store's file and how its last Open went (for tools and tests).
  static StoreDatabase& Database(StoreKind kind);
  static StoreDatabase::OpenResult LastOpenResult(StoreKind kind);

  // {"prefs": {KEY: VALUE, ...}, "save": {KEY: VALUE, ...}}, keys in order; values as
  // StoreValue::ToJson shows them.
  static nlohmann::json DumpJson();
  // Writes a value given as JSON. Preferences: an integer is an int, another number a float, a
  // string a string. Save store: a string, true/false a bool, an integer an int, an array of
  // integers a list of int, {"datetime": "yyyy-MM-dd HH:mm:ss"} a local date-time. Anything else,
  // or a closed store, answers false with the reason in *error.
  static bool SetFromJson(StoreKind kind, const std::string& key, const nlohmann::json& value,
                          std::string* error);
  // The stored value as JSON (the form SetFromJson takes); nullopt when absent.
  static std::optional<nlohmann::json> GetAsJson(StoreKind kind, const std::string& key);

  // The typed facades (PlayerPrefs, SaveStore) go through these. Read with a type answers
  // nullopt for a value stored with another type.
  static std::optional<StoreValue> Read(StoreKind kind, const std::string& key,
                                        std::optional<StoreValueType> type = std::nullopt);
  // Returns once the value is in the file (StoreDatabase::Write); false (and a log line) if it
  // waits in memory instead.
  static bool Write(StoreKind kind, const std::string& key, const StoreValue& value);
  static bool Exists(StoreKind kind, const std::string& key);
  static void Delete(StoreKind kind, const std::string& key);
  static void DeleteAll(StoreKind kind);
  static void Checkpoint(StoreKind kind);
  // One durable change of several writes (StoreDatabase::Begin). Commit answers true once it
  // is on disk; a change the file did not take waits in memory as a whole (below).
  static bool Begin(StoreKind kind);
  static bool Commit(StoreKind kind);
  static void Rollback(StoreKind kind);

  // Changes a store did not take (a full disk, a read-only or unopened store) wait in memory:
  // reads see them, and each later write, or SaveUnsavedChanges, tries to save them, all in one
  // transaction (a store opened read-only is tried for writing again first). HasUnsavedChanges
  // tells whether any wait now. An outage lasts from the first change that had to wait (or a
  // read-only open) until everything waiting is saved; TakeUnsavedNotice answers true once per
  // outage: the HUD tells the player of each.
  static bool HasUnsavedChanges();
  static bool TakeUnsavedNotice();
  static bool IsReadOnly(StoreKind kind);
  // What the last Open found lost or kept aside (StoreDatabase::Damage), handed over once.
  static std::vector<std::pair<StoreKind, StoreDatabase::Damage>> TakeDamage();
  static void SaveUnsavedChanges();
};

}  // namespace engine
