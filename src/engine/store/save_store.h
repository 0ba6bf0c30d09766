#pragma once
// The player's saved progress: string, bool, int, local date-time and list-of-int values by key in
// save.db (see Stores). Every call goes to the file; every Save is durable when it returns.

#include <concepts>
#include <string>
#include <vector>

#include "engine/time/clock.h"

namespace engine {

template <class T>
concept SaveStoreValue = std::same_as<T, std::string> || std::same_as<T, bool> ||
    std::same_as<T, int> || std::same_as<T, DateTime> || std::same_as<T, std::vector<int>>;

class SaveStore {
 public:
  static bool KeyExists(const std::string& key);
  // The stored value, or def when the key is absent, holds another type, or the store is closed.
  template <SaveStoreValue T>
  static T Load(const std::string& key, const T& def);
  template <SaveStoreValue T>
  static void Save(const std::string& key, const T& value);
  static void DeleteKey(const std::string& key);

  // A string literal is a string.
  static std::string Load(const std::string& key, const char* def);
  static void Save(const std::string& key, const char* value);
};

template <>
std::string SaveStore::Load(const std::string& key, const std::string& def);
template <>
bool SaveStore::Load(const std::string& key, const bool& def);
template <>
int SaveStore::Load(const std::string& key, const int& def);
template <>
DateTime SaveStore::Load(const std::string& key, const DateTime& def);
template <>
std::vector<int> SaveStore::Load(const std::string& key, const std::vector<int>& def);

template <>
void SaveStore::Save(const std::string& key, const std::string& value);
template <>
void SaveStore::Save(const std::string& key, const bool& value);
template <>
void SaveStore::Save(const std::string& key, const int& value);
template <>
void SaveStore::Save(const std::string& key, const DateTime& value);
template <>
void SaveStore::Save(const std::string& key, const std::vector<int>& value);

inline std::string SaveStore::Load(const std::string& key, const char* def) {
  return Load<std::string>(key, std::string(def));
}
inline void SaveStore::Save(const std::string& key, const char* value) {
  Save<std::string>(key, std::string(value));
}

}  // namespace engine
