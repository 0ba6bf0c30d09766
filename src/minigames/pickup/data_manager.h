#pragma once
// The pick-up run's character table in the preference store: unlock state and rewarded-video
// count per character id, written as "id,value;id,value". A damaged entry (no ",", a value of
// the wrong kind, a count out of range) is repaired to its default and the rest is kept.

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace PickMeUp {

struct PlayerData;

class DataManager : public engine::Component {
 public:
  static constexpr const char* kCharactersKey = "Characters";
  static constexpr const char* kCharacterAdsKey = "CharacterAds";
  static constexpr const char* kSoundOffKey = "SoundOff";
  static constexpr const char* kBatterySaveKey = "BatterySave";
  static constexpr const char* kVibrateKey = "Vibrate";
  // Counts above this are damage, not play.
  static constexpr int kMaxAdsCount = 1000000;

  static inline engine::Ref<DataManager> Instance;

  std::map<std::string, std::string> characterData;
  std::map<std::string, std::string> characterAdsData;

  // The character templates whose ids and unlock flags seed the table.
  std::vector<PlayerData> templates;

  void Awake() override { Instance = this; }

  void LoadData();
  void SaveData();
  void UnLockCharacterById(const std::string& id);
  bool IsCharacterUnLockById(const std::string& id) const;
  int GetUnlockCharacterNum() const;
  void AddCharacterAdsNumById(const std::string& id);
  int GetCharacterAdsNumById(const std::string& id) const;

  // "a,b;c,d" with the final ";" left off.
  static std::string Join(const std::map<std::string, std::string>& table);
  // Stored entries over `table`: each "id,value" whose value `valid` accepts replaces or adds
  // its id; a damaged one leaves the id at its default (the template's, else `fallback`).
  template <typename Valid>
  static void Merge(const std::string& text, std::map<std::string, std::string>& table,
                    const std::string& fallback, Valid valid);
};

}  // namespace PickMeUp
