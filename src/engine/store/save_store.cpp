/*
 * Reads and writes typed values in the Save store, where the C++ type selects both the type asked
 * of Stores and the field taken from the result. Load and Save are spelled out per type, while
 * TryLoad is one template that gets its type tag from TypeOf. A Transaction brackets such calls
 * with Begin and then either Commit or Rollback on the same store.
 */
#include "engine/store/save_store.h"

#include "engine/store/stores.h"

namespace engine {

// open_ records whether Begin succeeded; if it did not, neither Commit nor the destructor touches
// the store.
SaveStore::Transaction::Transaction() { open_ = Stores::Begin(StoreKind::Save); }

// Reached with open_ still set when the scope is left without Commit, by an early return or an
// exception.
SaveStore::Transaction::~Transaction() {
  if (open_) Stores::Rollback(StoreKind::Save);
}

bool SaveStore::Transaction::Commit() {
  if (!open_) return false;
  // Cleared before the result is known, so the destructor does not roll back after Commit, and a
  // second Commit returns false.
  open_ = false;
  return Stores::Commit(StoreKind::Save);
}

bool SaveStore::KeyExists(const std::string& key) { return Stores::Exists(StoreKind::Save, key); }

void SaveStore::DeleteKey(const std::string& key) { Stores::Delete(StoreKind::Save, key); }

void SaveStore::SetAside(const std::string& key, const std::string& reason) {
  Stores::Database(StoreKind::Save).SetAside(key, reason);
}

namespace {

template <class T>
constexpr StoreValueType TypeOf() {
  if constexpr (std::same_as<T, std::string>) return StoreValueType::String;
  if constexpr (std::same_as<T, bool>) return StoreValueType::Bool;
  if constexpr (std::same_as<T, int>) return StoreValueType::Int;
  if constexpr (std::same_as<T, DateTime>) return StoreValueType::DateTime;
  // Stands for std::vector<int>, the one type of SaveStoreValue not tested above. A type added to
  // the concept would land here too unless it gets its own line.
  return StoreValueType::IntList;
}

}  // namespace

// For each T a single branch is compiled, so a new type needs its own branch here as well as in
// TypeOf.
template <SaveStoreValue T>
std::optional<T> SaveStore::TryLoad(const std::string& key) {
  auto value = Stores::Read(StoreKind::Save, key, TypeOf<T>());
  if (!value) return std::nullopt;
  if constexpr (std::same_as<T, std::string>) return std::move(value->text);
  if constexpr (std::same_as<T, bool>) return value->integer != 0;
  if constexpr (std::same_as<T, int>) return static_cast<int>(value->integer);
  if constexpr (std::same_as<T, DateTime>) return DateTime{value->integer};
  if constexpr (std::same_as<T, std::vector<int>>) return std::move(value->list);
}

// The template body is in this source file, so callers elsewhere link against these
// instantiations; each supported type needs one.
template std::optional<std::string> SaveStore::TryLoad(const std::string&);
template std::optional<bool> SaveStore::TryLoad(const std::string&);
template std::optional<int> SaveStore::TryLoad(const std::string&);
template std::optional<DateTime> SaveStore::TryLoad(const std::string&);
template std::optional<std::vector<int>> SaveStore::TryLoad(const std::string&);

// Load has no general body, only these specializations, which the header declares so that callers
// know of them before use.
template <>
std::string SaveStore::Load(const std::string& key, const std::string& def) {
  auto value = Stores::Read(StoreKind::Save, key, StoreValueType::String);
  return value ? std::move(value->text) : def;
}

template <>
bool SaveStore::Load(const std::string& key, const bool& def) {
  // Bools share the integer field with ints and date-times; the type tag keeps them apart, and any
  // nonzero value reads as true.
  auto value = Stores::Read(StoreKind::Save, key, StoreValueType::Bool);
  return value ? value->integer != 0 : def;
}

template <>
int SaveStore::Load(const std::string& key, const int& def) {
  auto value = Stores::Read(StoreKind::Save, key, StoreValueType::Int);
  return value ? static_cast<int>(value->integer) : def;
}

template <>
DateTime SaveStore::Load(const std::string& key, const DateTime& def) {
  auto value = Stores::Read(StoreKind::Save, key, StoreValueType::DateTime);
  return value ? DateTime{value->integer} : def;
}

template <>
std::vector<int> SaveStore::Load(const std::string& key, const std::vector<int>& def) {
  auto value = Stores::Read(StoreKind::Save, key, StoreValueType::IntList);
  return value ? std::move(value->list) : def;
}

// The type given by the From call has to match the one Load and TryLoad ask for, or the saved
// value would read as absent. Change them together.
template <>
void SaveStore::Save(const std::string& key, const std::string& value) {
  Stores::Write(StoreKind::Save, key, StoreValue::FromString(value));
}

template <>
void SaveStore::Save(const std::string& key, const bool& value) {
  Stores::Write(StoreKind::Save, key, StoreValue::FromBool(value));
}

template <>
void SaveStore::Save(const std::string& key, const int& value) {
  Stores::Write(StoreKind::Save, key, StoreValue::FromInt(value));
}

template <>
void SaveStore::Save(const std::string& key, const DateTime& value) {
  Stores::Write(StoreKind::Save, key, StoreValue::FromDateTime(value));
}

template <>
void SaveStore::Save(const std::string& key, const std::vector<int>& value) {
  Stores::Write(StoreKind::Save, key, StoreValue::FromIntList(value));
}

}  // namespace engine
