/*
 * Checks the typed settings calls against a real store file: what is written must come back with
 * the same type and bits, both at once and after a reopen. The fixture supplies an open store in
 * its own folder, and tests close and reopen it to tell what reached the file from what did not.
 * Some go behind the calls with a raw SQLite connection, to edit the file or to inspect a copy.
 * The last test opens the stores in the background and shows that the first use waits for the
 * result.
 */
#include "engine/store/player_prefs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/store/store_test_util.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::RawDatabase;
using PlayerPrefsTest = testing::StoreTest;

// Floats are compared by bit pattern, because NaN is not equal to itself while -0.f equals 0.f.
// With == the first would fail wrongly and a lost sign would pass. memcpy reads the bits without
// breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST_F(PlayerPrefsTest, EveryTypeRoundTripsAndSurvivesReopening) {
  const std::vector<int> ints = {0, 1, -1, INT_MAX, INT_MIN, 20190306};
  const std::vector<float> floats = {0.f,
                                     -0.f,
                                     0.1f,
                                     -3.75f,
                                     1e-40f /* subnormal */,
                                     std::numeric_limits<float>::max(),
                                     std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN()};
  // The explicit length of 10 keeps the zero byte and the text after it; without it the string
  // would end at "nul".
  const std::vector<std::string> strings = {"",
                                            "001",
                                            "06/03/2019",
                                            "1,True;2,False",
                                            "ünï ✓ 車",
                                            std::string("nul\0inside", 10),
                                            std::string(5000, 'x')};
  // The kind goes in front so that the lists do not share keys: i0, f0 and s0 are three entries.
  auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
  for (size_t i = 0; i < ints.size(); ++i) PlayerPrefs::SetInt(key("i", i), ints[i]);
  for (size_t i = 0; i < floats.size(); ++i) PlayerPrefs::SetFloat(key("f", i), floats[i]);
  for (size_t i = 0; i < strings.size(); ++i) PlayerPrefs::SetString(key("s", i), strings[i]);

  // The first pass reads from the store as it was written, then Reopen at its end makes the second
  // pass read what the file kept.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
    for (size_t i = 0; i < ints.size(); ++i)
      EXPECT_EQ(PlayerPrefs::GetInt(key("i", i), 7), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) {
      // The default 7 is not among the values written, so a missing entry cannot pass for a good
      // one. The int and string reads use 7 and "?" the same way.
      EXPECT_EQ(Bits(PlayerPrefs::GetFloat(key("f", i), 7.f)), Bits(floats[i])) << floats[i];
    }
    for (size_t i = 0; i < strings.size(); ++i) {
      EXPECT_EQ(PlayerPrefs::GetString(key("s", i), "?"), strings[i]);
    }
    Reopen();
  }
}

TEST_F(PlayerPrefsTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
  EXPECT_EQ(PlayerPrefs::GetInt("PickMeUp_PlayerLevel", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("GuideFinish"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume", 0.5f), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("PickMeUp_CurrentCharId", "001"), "001");
  EXPECT_EQ(PlayerPrefs::GetString("Characters"), "");

  LogCapture logs;
  PlayerPrefs::SetString("Coin", "5");
  PlayerPrefs::SetInt("Level", 3);
  PlayerPrefs::SetFloat("Ratio", 2.5f);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);  // a string is never parsed as a number
  // Numbers are not converted either: an int does not widen to float, and the 2.5 read as int on
  // the next line gives the default, not 2.
  EXPECT_EQ(PlayerPrefs::GetFloat("Level", -1.f), -1.f);
  EXPECT_EQ(PlayerPrefs::GetInt("Ratio", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("Level", "none"), "none");
  EXPECT_TRUE(logs.AnyProblemContains("'Coin' is stored as string, read as int"));

  // Writing another type replaces the entry and its type.
  PlayerPrefs::SetInt("Coin", 12);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), 12);
  // Entries hold one type at a time, so after the int is written the old string "5" can no longer
  // be read.
  EXPECT_EQ(PlayerPrefs::GetString("Coin", "none"), "none");
}

TEST_F(PlayerPrefsTest, HasKeyDeleteKeyAndDeleteAll) {
  EXPECT_FALSE(PlayerPrefs::HasKey("SoundOff"));
  PlayerPrefs::SetInt("SoundOff", 0);
  PlayerPrefs::SetString("GetDailyGiftDay", "");
  EXPECT_TRUE(PlayerPrefs::HasKey("SoundOff"));  // a stored 0 or "" is still a key
  EXPECT_TRUE(PlayerPrefs::HasKey("GetDailyGiftDay"));

  PlayerPrefs::DeleteKey("SoundOff");
  // Deleting a key that was never there has to pass without disturbing the others.
  PlayerPrefs::DeleteKey("NeverThere");
  EXPECT_FALSE(PlayerPrefs::HasKey("SoundOff"));
  EXPECT_EQ(PlayerPrefs::GetInt("SoundOff", 9), 9);
  EXPECT_TRUE(PlayerPrefs::HasKey("GetDailyGiftDay"));

  PlayerPrefs::SetInt("Vibrate", 1);
  PlayerPrefs::DeleteAll();
  // Reopening shows that DeleteAll reached the file and did not just hide the entries for this
  // session.
  Reopen();
  EXPECT_FALSE(PlayerPrefs::HasKey("GetDailyGiftDay"));
  EXPECT_FALSE(PlayerPrefs::HasKey("Vibrate"));
}

TEST_F(PlayerPrefsTest, ReadsGoToTheFileOnEveryCall) {
  PlayerPrefs::SetInt("Coin", 10);
  // The store holds its file while open, so it is closed before the other tool writes to it.
  Stores::Close();
  {
    // Another tool edits the file while the game is closed. It writes the bare type name: a
    // value under it carries no checksum, so the edit is not taken for damage.
    RawDatabase other(dir / Stores::kPrefsFile);
    ASSERT_TRUE(other.Exec("UPDATE entries SET value = 250, type = 'int' WHERE key = 'Coin'"));
  }
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 250);
  // Nothing is remembered beside the file: a key deleted under the facade is gone at once.
  Stores::Delete(StoreKind::Prefs, "Coin");
  // The delete above went past PlayerPrefs, so a value cached there would still show up here.
  EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), -1);
}

TEST_F(PlayerPrefsTest, SaveLeavesEverySettingInTheMainFileAlone) {
  PlayerPrefs::SetInt("LevelDirftGame", 4);
  PlayerPrefs::SetString("PickMeUp_InitPlayDate", "06/03/2019");
  PlayerPrefs::Save();
  // A copy of the main file without its -wal, as a backup tool might take it.
  testing::TempDir copy;
  // Copied while the store is still open, so it is Save, not a later Close, that must have brought
  // both settings into the main file.
  std::filesystem::copy_file(dir / Stores::kPrefsFile, copy / "prefs.db");
  RawDatabase backup(copy / "prefs.db");
  EXPECT_EQ(backup.Text("SELECT value FROM entries WHERE key = 'LevelDirftGame'"), "4");
  // The stored type has more text behind "string:", so just its first 7 characters are compared.
  EXPECT_EQ(backup.Text("SELECT substr(type, 1, 7) FROM entries WHERE key = "
                        "'PickMeUp_InitPlayDate'"),
            "string:");
}

TEST_F(PlayerPrefsTest, AClosedStoreReadsDefaultsAndDropsWritesWithALogLine) {
  PlayerPrefs::SetInt("GameDirftTips", 1);
  Stores::Close();
  {
    LogCapture logs;
    PlayerPrefs::SetInt("GameDirftTips", 5);
    PlayerPrefs::SetString("Characters", "1,True");
    PlayerPrefs::DeleteKey("GameDirftTips");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    // 9 and not 5: after Close a write is dropped, whereas after a failed Open it is held in
    // memory and can be read back.
    EXPECT_EQ(PlayerPrefs::GetInt("GameDirftTips", 9), 9);
    EXPECT_FALSE(PlayerPrefs::HasKey("GameDirftTips"));
    EXPECT_TRUE(logs.AnyProblemContains("'GameDirftTips' was not saved"));
  }
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(PlayerPrefs::GetInt("GameDirftTips"), 1);  // neither the write nor the deletes landed
  EXPECT_FALSE(PlayerPrefs::HasKey("Characters"));
}

TEST(StoresInTheBackground, AnyUseWaitsForTheOpenAndHearsHowItWent) {
  testing::TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  PlayerPrefs::SetInt("GuideFinish", 3);
  Stores::Close();
  // Atomic because the callback may run on another thread. The -1 marks that it has not been
  // called yet, apart from 0 for failure and 1 for success.
  std::atomic<int> heard{-1};
  Stores::OpenInBackground(dir.path(), [&](bool ok) { heard = ok; });
  // There is no explicit wait; the read itself blocks until the open is done. Had it run too
  // early, it would have given the default 0.
  EXPECT_EQ(PlayerPrefs::GetInt("GuideFinish"), 3) << "the read waited for the open";
  // The callback must have finished by the time the read returns, not at some later moment.
  EXPECT_EQ(heard, 1);
  Stores::Close();

  // A data folder that is a file: the open fails, the game plays with defaults.
  testing::WriteBytes(dir / "file", "x");
  LogCapture log;
  Stores::OpenInBackground(dir / "file", [&](bool ok) { heard = ok; });
  EXPECT_FALSE(Stores::IsOpen(StoreKind::Prefs));
  // heard was still 1 from the first open, so 0 proves that the callback ran again and that IsOpen
  // waited for it.
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(log.AnyProblemContains("not a folder"));
  EXPECT_EQ(PlayerPrefs::GetInt("GuideFinish", 9), 9);
  Stores::Close();
}

}  // namespace
}  // namespace engine
