#pragma once
// The player's small settings store: ints, floats and strings by key, kept in prefs.db of the
// data folder (see Stores). Every call goes to the file; every Set survives a kill of the
// process when it returns, and a power cut once Save (or the close) has synced the file.

#include <string>

namespace engine {

class PlayerPrefs {
 public:
  // A key stored with another type reads as the default, as does any key while the store is
  // closed.
  static int GetInt(const std::string& key, int def = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Syncs every Set so far to disk and folds the write-ahead log into the main file, so that
  // file alone holds every setting.
  static void Save();
};

}  // namespace engine
