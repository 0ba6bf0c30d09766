/*
 * Keeps two tables by character id, unlock flags and ad counts, as text in PlayerPrefs. LoadData
 * fills them with defaults from the templates, lays the saved entries over these and writes the
 * result back, so it has to run before the other calls are of use. Changes to a character go
 * through SaveData at once. The sound, battery and vibration settings are read here too, into
 * GameManager.
 */
#include "minigames/pickup/data_manager.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/pickup_dates.h"
#include "minigames/pickup/prefab_manager.h"

namespace PickMeUp {

namespace {

using engine::PlayerPrefs;

bool IsFlag(const std::string& v) { return v == "True" || v == "False"; }

bool IsCount(const std::string& v) {
  const std::optional<int64_t> n = PickupDates::ParseCount(v);
  return n && *n <= DataManager::kMaxAdsCount;
}

// Keeps empty pieces: "a;;b" gives three, and empty text gives one. The views point into text,
// which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find(at, start);
    out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace

// Gives, for example, "001,True;002,False". Nothing is escaped, so ids and values must not contain
// either separator.
std::string DataManager::Join(const std::map<std::string, std::string>& table) {
  std::string out;
  for (const auto& [id, value] : table) {
    if (!out.empty()) out += ';';
    out += id + ',' + value;
  }
  return out;
}

// A valid saved value replaces the default, even for an id without a template. An invalid one
// leaves an existing entry alone, because emplace does not overwrite: with 001 at "True", a saved
// "001,x" keeps "True". The fallback goes just to ids not yet in the table.
template <typename Valid>
void DataManager::Merge(const std::string& text, std::map<std::string, std::string>& table,
                        const std::string& fallback, Valid valid) {
  if (text.empty()) return;
  for (std::string_view piece : Split(text, ';')) {
    const size_t comma = piece.find(',');
    const std::string id(piece.substr(0, comma));
    if (comma == std::string_view::npos || id.empty() || id.find(',') != std::string::npos) {
      engine::LogWarning("PickMeUp::DataManager: damaged entry '{}' dropped", piece);
      continue;
    }
    const std::string value(piece.substr(comma + 1));
    if (valid(value)) {
      table[id] = value;
    } else {
      engine::LogWarning("PickMeUp::DataManager: entry '{}' repaired to its default", piece);
      table.emplace(id, fallback);
    }
  }
}

void DataManager::LoadData() {
  characterData.clear();
  characterAdsData.clear();
  const std::vector<PlayerData>* source = &templates;
  // The prefab manager's cars serve when no templates were set.
  if (source->empty() && PrefabManager::instance) source = &PrefabManager::instance->playerPrefabs;
  for (const PlayerData& data : *source) {
    if (characterData.contains(data.id)) engine::LogError("PickMeUp::DataManager: character id {} twice", data.id);
    characterData[data.id] = data.unlocked ? "True" : "False";
    characterAdsData[data.id] = "0";
  }
  Merge(PlayerPrefs::GetString(kCharactersKey, ""), characterData, "False", IsFlag);
  Merge(PlayerPrefs::GetString(kCharacterAdsKey, ""), characterAdsData, "0", IsCount);
  GameManager::SoundOff = PlayerPrefs::GetInt(kSoundOffKey, 0) > 0;
  GameManager::BatterySave = PlayerPrefs::GetInt(kBatterySaveKey, 0) > 0;
  // Vibration is on until switched off, unlike the two settings above.
  GameManager::Vibrate = PlayerPrefs::GetInt(kVibrateKey, 1) > 0;
  SaveData();
}

void DataManager::SaveData() {
  PlayerPrefs::SetString(kCharactersKey, Join(characterData));
  PlayerPrefs::SetString(kCharacterAdsKey, Join(characterAdsData));
  PlayerPrefs::Save();
}

void DataManager::UnLockCharacterById(const std::string& id) {
  characterData[id] = "True";
  SaveData();
}

bool DataManager::IsCharacterUnLockById(const std::string& id) const {
  const auto it = characterData.find(id);
  return it != characterData.end() && it->second == "True";
}

// Counts saved ids that have no template as well.
int DataManager::GetUnlockCharacterNum() const {
  return static_cast<int>(std::count_if(characterData.begin(), characterData.end(),
                                        [](const auto& entry) { return entry.second == "True"; }));
}

void DataManager::AddCharacterAdsNumById(const std::string& id) {
  // An unknown id counts as 0, so its first ad stores 1; the cap keeps the value one that IsCount
  // accepts on the next load.
  characterAdsData[id] = std::to_string(std::min(GetCharacterAdsNumById(id) + 1, kMaxAdsCount));
  SaveData();
}

int DataManager::GetCharacterAdsNumById(const std::string& id) const {
  const auto it = characterAdsData.find(id);
  if (it == characterAdsData.end()) return 0;
  const std::optional<int64_t> n = PickupDates::ParseCount(it->second);
  return n && *n <= kMaxAdsCount ? static_cast<int>(*n) : 0;
}

}  // namespace PickMeUp
