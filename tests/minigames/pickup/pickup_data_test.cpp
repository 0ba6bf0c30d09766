// The pick-up run's own store: the character table and its repairs, the settings, the stored
// values' repairs, the daily gift by whole calendar days and the free-spin timer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/store/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/time/clock.h"
#include "minigames/pickup/data_manager.h"
#include "minigames/pickup/game_manager.h"
#include "minigames/pickup/pickup_dates.h"
#include "minigames/pickup/prefab_manager.h"

namespace pickuptest {
namespace {

using engine::PlayerPrefs;
using PickMeUp::DataManager;
using PickMeUp::GameManager;

struct DataWorld {
  DataWorld() {
    engine::Clock::ResetOffset();
    data = world.Create("DataManager")->AddComponent<DataManager>();
    PickMeUp::PlayerData first, second;
    first.id = "001";
    first.unlocked = true;
    second.id = "002";
    data->templates = {first, second};
  }
  ~DataWorld() { engine::Clock::ResetOffset(); }
  // A manager of its own for the gift and spin timers (not started: no scene around it).
  GameManager* Manager() {
    return world.Create("GameManager")->AddComponent<GameManager>(PickMeUp::GameManagerDef{});
  }
  engine::TestWorld world;
  DataManager* data = nullptr;
};

TEST(PickupData, TheFirstStartWritesTheTableAndStoredEntriesOverrideTheTemplates) {
  DataWorld w;
  w.data->LoadData();
  EXPECT_EQ(PlayerPrefs::GetString(DataManager::kCharactersKey), "001,True;002,False");
  EXPECT_EQ(PlayerPrefs::GetString(DataManager::kCharacterAdsKey), "001,0;002,0");
  w.data->UnLockCharacterById("002");
  w.data->AddCharacterAdsNumById("002");
  w.data->AddCharacterAdsNumById("002");
  w.data->LoadData();
  EXPECT_TRUE(w.data->IsCharacterUnLockById("002"));
  EXPECT_EQ(w.data->GetUnlockCharacterNum(), 2);
  EXPECT_EQ(w.data->GetCharacterAdsNumById("002"), 2);
  EXPECT_FALSE(w.data->IsCharacterUnLockById("999")) << "an unknown id is locked, not a crash";
}

TEST(PickupData, DamagedEntriesAreRepairedToTheirDefaultsAndTheRestIsKept) {
  struct Case {
    const char* characters;
    const char* ads;
    const char* charactersAfter;
    const char* adsAfter;
  };
  const Case cases[] = {
      // An entry without "," goes; an id the templates lack stays.
      {"002,True;garbage;007,True", "", "001,True;002,True;007,True", "001,0;002,0"},
      // A value of the wrong kind goes back to the template's (or "False").
      {"001,Maybe;002,yes;009,3", "", "001,True;002,False;009,False", "001,0;002,0"},
      // Counts that are no numbers, negative or absurd are repaired to 0.
      {"", "001,7;002,-3;003,lots;004,99999999999999999999", "001,True;002,False",
       "001,7;002,0;003,0;004,0"},
      // Separators only.
      {";;,;", ",,,;", "001,True;002,False", "001,0;002,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.characters);
    DataWorld w;
    PlayerPrefs::SetString(DataManager::kCharactersKey, c.characters);
    PlayerPrefs::SetString(DataManager::kCharacterAdsKey, c.ads);
    w.data->LoadData();
    EXPECT_EQ(PlayerPrefs::GetString(DataManager::kCharactersKey), c.charactersAfter);
    EXPECT_EQ(PlayerPrefs::GetString(DataManager::kCharacterAdsKey), c.adsAfter);
  }
}

TEST(PickupData, SettingsAndStoredValuesOutOfRangeComeBackAsTheirDefaults) {
  DataWorld w;
  PlayerPrefs::SetInt(DataManager::kVibrateKey, 0);
  PlayerPrefs::SetInt(DataManager::kSoundOffKey, 2);
  w.data->LoadData();
  EXPECT_FALSE(GameManager::Vibrate);
  EXPECT_TRUE(GameManager::SoundOff);
  EXPECT_FALSE(GameManager::BatterySave);
  PlayerPrefs::DeleteKey(DataManager::kVibrateKey);
  w.data->LoadData();
  EXPECT_TRUE(GameManager::Vibrate) << "on when never set";

  PlayerPrefs::SetInt(GameManager::kPlayerLevelKey, -4);
  PlayerPrefs::SetInt(GameManager::kCoinKey, -100);
  PlayerPrefs::SetInt(GameManager::kGachaIndexKey, -1);
  EXPECT_EQ(GameManager::PlayerLevel(), 1);
  EXPECT_EQ(GameManager::Coin(), 0);
  EXPECT_EQ(GameManager::GachaIndex(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(GameManager::kPlayerLevelKey, 0), 1) << "repaired in the store";
  GameManager::SetCoin(250);
  EXPECT_EQ(GameManager::Coin(), 250);
  EXPECT_EQ(GameManager::mCurrentCharId(), "001");
  EXPECT_EQ(GameManager::InitPlayDate(), "06/03/2019");
}

// "2026-12-25" -> "2026-11-25"; days past the 28th become the 28th (every month has one).
std::string SameDayLastMonth(const std::string& day) {
  int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(5, 2)), d = std::stoi(day.substr(8, 2));
  if (--m == 0) {
    m = 12;
    --y;
  }
  char out[40];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, std::min(d, 28));
  return out;
}

TEST(PickupData, TheDailyGiftComparesWholeCalendarDays) {
  const int64_t now = engine::Clock::Now().unixSeconds;
  struct Case {
    const char* what;
    std::string stored;
    bool gift;
  };
  const Case cases[] = {
      {"never given", "", true},
      {"given today", PickupDates::DayOf(now), false},
      {"given yesterday", PickupDates::DayOf(now - 86400), true},
      // The same day of the month, a month ago: a day-of-month test would say no.
      {"the same day of last month", SameDayLastMonth(PickupDates::DayOf(now)), true},
      {"a date in the future", PickupDates::DayOf(now + 3 * 86400), false},
      {"an old locale's form", "25.12.2026", true},
      {"a day that does not exist", "2026-02-30", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataWorld w;
    if (!c.stored.empty()) PlayerPrefs::SetString(GameManager::kDailyGiftKey, c.stored);
    GameManager* manager = w.Manager();
    EXPECT_EQ(manager->CheckDailyGift(), c.gift);
    EXPECT_FALSE(manager->CheckDailyGift()) << "once per scene start";
    EXPECT_TRUE(PickupDates::IsDate(PlayerPrefs::GetString(GameManager::kDailyGiftKey)))
        << "stored in the fixed form: " << PlayerPrefs::GetString(GameManager::kDailyGiftKey);
  }
}

TEST(PickupData, TheSpinTimerStartsRepairsAndSurvivesTheClockGoingBack) {
  DataWorld w;
  GameManager* manager = w.Manager();
  EXPECT_EQ(manager->GetTimeToLastSpin(), std::chrono::seconds(0));
  EXPECT_EQ(PlayerPrefs::GetString(GameManager::kTotalSpinsKey), "1");
  const std::string stamp = PlayerPrefs::GetString(GameManager::kLastFreeSpinKey);
  EXPECT_EQ(PickupDates::FromFileTime(stamp), engine::Clock::Now().unixSeconds);
  engine::Clock::AddOffsetSeconds(90 * 60);
  EXPECT_EQ(manager->GetTimeToLastSpin(), std::chrono::minutes(90));
  // The clock set back a day: the timer starts again from now.
  engine::Clock::AddOffsetSeconds(-90 * 60 - 86400);
  EXPECT_EQ(manager->GetTimeToLastSpin(), std::chrono::seconds(0));
  EXPECT_EQ(manager->GetTimeToLastSpin(), std::chrono::seconds(0));

  // A stamp that is no number, and a spin count that is none either.
  DataWorld damaged;
  PlayerPrefs::SetString(GameManager::kLastFreeSpinKey, "yesterday");
  PlayerPrefs::SetString(GameManager::kTotalSpinsKey, "many");
  GameManager* fresh = damaged.Manager();
  EXPECT_EQ(fresh->GetTimeToLastSpin(), std::chrono::minutes(359));
  EXPECT_EQ(PlayerPrefs::GetString(GameManager::kTotalSpinsKey), "1");
  EXPECT_TRUE(PickupDates::FromFileTime(PlayerPrefs::GetString(GameManager::kLastFreeSpinKey)).has_value());
}

TEST(PickupData, FileTimesCountHundredNanosecondsSince1601) {
  EXPECT_EQ(PickupDates::ToFileTime(0), "116444736000000000");
  EXPECT_EQ(PickupDates::FromFileTime("116444736000000000"), 0);
  EXPECT_EQ(PickupDates::FromFileTime(PickupDates::ToFileTime(1766620800)), 1766620800);
  for (const char* bad : {"", "-5", "12a", "1e18", "9999999999999999999999"}) {
    EXPECT_FALSE(PickupDates::FromFileTime(bad).has_value()) << bad;
  }
}

}  // namespace
}  // namespace pickuptest
