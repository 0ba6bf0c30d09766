/*
 * Turns typed settings calls into reads and writes on the Prefs store, keeping no state of its
 * own. Getters ask Stores for a value of one type and fall back to the caller's default when none
 * comes back; setters wrap the value with the matching type, and the remaining calls are passed
 * straight on.
 */
#include "engine/store/player_prefs.h"

#include "engine/store/stores.h"

namespace engine {

// A stored 0 and a missing key look the same with the default def; HasKey tells them apart.
int PlayerPrefs::GetInt(const std::string& key, int def) {
  auto value = Stores::Read(StoreKind::Prefs, key, StoreValueType::Int);
  return value ? static_cast<int>(value->integer) : def;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  Stores::Write(StoreKind::Prefs, key, StoreValue::FromInt(value));
}

float PlayerPrefs::GetFloat(const std::string& key, float def) {
  auto value = Stores::Read(StoreKind::Prefs, key, StoreValueType::Float);
  return value ? static_cast<float>(value->real) : def;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Stores::Write(StoreKind::Prefs, key, StoreValue::FromFloat(value));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  auto value = Stores::Read(StoreKind::Prefs, key, StoreValueType::String);
  return value ? std::move(value->text) : def;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Stores::Write(StoreKind::Prefs, key, StoreValue::FromString(value));
}

// Asks without a type, so it can be true for a key that a getter of another type answers with its
// default.
bool PlayerPrefs::HasKey(const std::string& key) { return Stores::Exists(StoreKind::Prefs, key); }

void PlayerPrefs::DeleteKey(const std::string& key) { Stores::Delete(StoreKind::Prefs, key); }

void PlayerPrefs::DeleteAll() { Stores::DeleteAll(StoreKind::Prefs); }

void PlayerPrefs::Save() { Stores::Checkpoint(StoreKind::Prefs); }

}  // namespace engine
