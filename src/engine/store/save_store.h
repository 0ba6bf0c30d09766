#pragma once
// The player's saved progress: string, bool, int, local date-time and list-of-int values by key in
// save.db (see Stores). Every call goes to the file; every Save survives a kill of the process
// when it returns, and a power cut once the next Transaction commits (StoreDatabase).

#include <concepts>
#include <optional>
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
  // The stored value; nullopt when the key is absent, holds another type, or the store is closed.
  template <SaveStoreValue T>
  static std::optional<T> TryLoad(const std::string& key);
  // Moves a value that fails the caller's checks out of the way, kept for inspection and logged
  // (StoreDatabase::SetAside); the key then reads as absent.
  static void SetAside(const std::string& key, const std::string& reason);

  // A string literal is a string.
  static std::string Load(const std::string& key, const char* def);
  static void Save(const std::string& key, const char* value);

  // Saves made while one lives form one change: after a kill or a power cut at any instant
  // either all of them are in the file or none. Commit makes them durable, with every Save
  // before them; leaving without Commit drops them.
  // Transactions may nest; only the outermost Commit writes.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // True once every save of the change is on disk.
    bool Commit();

   private:
    bool open_ = false;
  };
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
