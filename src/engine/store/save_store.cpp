#include "engine/store/save_store.h"

#include "engine/store/stores.h"

namespace engine {

bool SaveStore::KeyExists(const std::string& key) { return Stores::Exists(StoreKind::Save, key); }

void SaveStore::DeleteKey(const std::string& key) { Stores::Delete(StoreKind::Save, key); }

template <>
std::string SaveStore::Load(const std::string& key, const std::string& def) {
  auto value = Stores::Read(StoreKind::Save, key, StoreValueType::String);
  return value ? std::move(value->text) : def;
}

template <>
bool SaveStore::Load(const std::string& key, const bool& def) {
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
