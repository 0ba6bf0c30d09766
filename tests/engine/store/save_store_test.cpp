/*
 * Checks the typed save store from the outside: values go in through SaveStore and come back
 * through it, often after a close and reopen, or through a raw SQLite connection that sees the
 * rows as they lie in the file. The fixture opens the stores in a fresh folder for each test, so
 * no key carries over from one test to the next. The raw connection is used only between
 * Stores::Close and Stores::Open. Load answers with the caller's default when it has no usable
 * value, so the defaults here are chosen to tell a real read from a fallback.
 */
#include "engine/store/save_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "engine/store/store_test_util.h"

namespace engine {
namespace {

using testing::LogCapture;
using testing::RawDatabase;
using SaveStoreTest = testing::StoreTest;

// Runs the body of a test in another time zone, then puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    // getenv points into the environment, which the setenv below may change, so the old value is
    // copied first.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // The C library keeps using the zone it parsed earlier until tzset reads TZ again.
    tzset();
  }
  ~ScopedTimeZone() {
    // An empty TZ is a setting of its own, so a variable that was unset is removed again, not set
    // to an empty string.
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(SaveStoreTest, EveryTypeRoundTripsAndSurvivesReopening) {
  // Digits must stay text: the 30-digit string fits no integer type and would lose digits as a
  // number. The last string is built with its length, 3, because a plain literal would end at the
  // embedded NUL.
  const std::vector<std::string> strings = {
      "0", "3000", "", "123456789012345678901234567890", "ünï ✓", std::string("a\0b", 3)};
  const std::vector<int> ints = {0, 7, -1, INT_MAX, INT_MIN};
  // The last two lie before 1970 and at the start of 2100 in UTC, the latter past what a signed
  // 32-bit count of seconds can hold.
  const std::vector<DateTime> times = {DateTime{0}, DateTime{1700000000}, Clock::Now(),
                                       DateTime{-86400}, DateTime{4102444800}};
  const std::vector<std::vector<int>> lists = {{}, {5}, {3, 1, 2}, {INT_MIN, 0, INT_MAX, 0}};
  auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };
  for (size_t i = 0; i < strings.size(); ++i) SaveStore::Save(key("s", i), strings[i]);
  for (size_t i = 0; i < ints.size(); ++i) SaveStore::Save(key("i", i), ints[i]);
  for (size_t i = 0; i < times.size(); ++i) SaveStore::Save(key("t", i), times[i]);
  for (size_t i = 0; i < lists.size(); ++i) SaveStore::Save(key("l", i), lists[i]);
  SaveStore::Save("IsAudio", true);
  SaveStore::Save("RemoveAd", false);

  // The first pass ends with a Reopen, so the second one reads what reached the file.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
    for (size_t i = 0; i < strings.size(); ++i) {
      // None of the defaults in this loop ("?", 42, DateTime{1}, {-7} and the opposite bools)
      // equals the stored value, so a lost entry cannot pass as a read one.
      EXPECT_EQ(SaveStore::Load<std::string>(key("s", i), "?"), strings[i]);
    }
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(SaveStore::Load(key("i", i), 42), ints[i]);
    for (size_t i = 0; i < times.size(); ++i) {
      EXPECT_EQ(SaveStore::Load(key("t", i), DateTime{1}).unixSeconds, times[i].unixSeconds);
    }
    for (size_t i = 0; i < lists.size(); ++i) {
      EXPECT_EQ(SaveStore::Load(key("l", i), std::vector<int>{-7}), lists[i]);
    }
    EXPECT_TRUE(SaveStore::Load("IsAudio", false));
    EXPECT_FALSE(SaveStore::Load("RemoveAd", true));
    Reopen();
  }
}

TEST_F(SaveStoreTest, DateTimesAreStoredAsLocalTimeAndStayExactAcrossClockChanges) {
  // The text in the file, read with the store closed (the game holds it while open).
  auto storedText = [&](const std::string& key) {
    Stores::Close();
    // The raw connection is a temporary that closes at the end of this statement, before the store
    // opens again.
    std::string text = RawDatabase(dir / Stores::kSaveFile)
                           .Text("SELECT value FROM entries WHERE key = '" + key + "'");
    // ASSERT_TRUE would not compile here: it returns without a value, and this lambda returns a
    // string.
    EXPECT_TRUE(Stores::Open(dir.path()));
    return text;
  };
  // 02:30 happens twice in Berlin on 2023-10-29: once in summer time, once after the change.
  const DateTime summer{1698539400};  // 00:30 UTC
  const DateTime winter{1698543000};  // 01:30 UTC
  {
    // POSIX rules count offsets westward, so CET-1 is one hour east of UTC. Summer time ends on
    // the last Sunday of October at 03:00. Spelling the rule out needs no zone database on the
    // machine.
    ScopedTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
    SaveStore::Save("LastOffLineTime", summer);
    SaveStore::Save("Later", winter);
    // The wall clock reads the same for both moments and only the offset tells them apart: 02:30
    // at +02:00 is 00:30 UTC, 02:30 at +01:00 is 01:30 UTC.
    EXPECT_EQ(storedText("LastOffLineTime"), "2023-10-29 02:30:00+02:00");
    EXPECT_EQ(storedText("Later"), "2023-10-29 02:30:00+01:00");
    EXPECT_EQ(SaveStore::Load("LastOffLineTime", DateTime{}), summer);
    EXPECT_EQ(SaveStore::Load("Later", DateTime{}), winter);
  }
  {
    // The player flies to another zone: the moment of last activity is still the same moment.
    ScopedTimeZone tokyo("JST-9");
    // The stored text still carries Berlin's +02:00, so the zone in force while reading must not
    // shift the result.
    EXPECT_EQ(SaveStore::Load("LastOffLineTime", DateTime{}), summer);
    SaveStore::Save("InTokyo", summer);
    EXPECT_EQ(storedText("InTokyo"), "2023-10-29 09:30:00+09:00");
  }
  // A hand-written time without an offset is read as local time.
  ScopedTimeZone utc("UTC0");
  Stores::Close();
  ASSERT_TRUE(RawDatabase(dir / Stores::kSaveFile)
                  .Exec("UPDATE entries SET value = '2024-01-02 03:04:05', type = 'datetime' "
                        "WHERE key = 'Later'"));
  ASSERT_TRUE(Stores::Open(dir.path()));
  // With local time set to UTC, 2024-01-02 03:04:05 is exactly this many seconds after 1970.
  EXPECT_EQ(SaveStore::Load("Later", DateTime{}), DateTime{1704164645});
}

// Types are never converted into each other on reading. The defaults would expose a conversion:
// the int 1 would read as true, and the text "[1,2]" as a list.
TEST_F(SaveStoreTest, AValueStoredAsAnotherTypeReadsAsTheDefault) {
  SaveStore::Save("AsInt", 1);
  SaveStore::Save("AsBool", true);
  SaveStore::Save("AsString", std::string("[1,2]"));
  SaveStore::Save("AsList", std::vector<int>{1, 2});
  SaveStore::Save("AsTime", DateTime{1700000000});
  SaveStore::Save("AsTimeText", std::string(DateTime{1700000000}.ToLocalString()));

  EXPECT_FALSE(SaveStore::Load("AsInt", false));
  EXPECT_EQ(SaveStore::Load<std::string>("AsInt", "d"), "d");
  EXPECT_EQ(SaveStore::Load("AsBool", 5), 5);
  EXPECT_EQ(SaveStore::Load("AsString", std::vector<int>{9}), std::vector<int>{9});
  EXPECT_EQ(SaveStore::Load<std::string>("AsList", "d"), "d");
  EXPECT_EQ(SaveStore::Load("AsTime", 3), 3);
  EXPECT_EQ(SaveStore::Load("AsTimeText", DateTime{5}), DateTime{5});
  EXPECT_TRUE(SaveStore::KeyExists("AsInt"));  // the entry itself is untouched
  // A mismatch is the reader's affair, so the entry stays and the right type still reads it. An
  // entry that cannot be decoded at all is moved away instead, as a later test shows.
  EXPECT_EQ(SaveStore::Load("AsInt", 0), 1);
}

TEST_F(SaveStoreTest, KeyExistsAndDeleteKey) {
  EXPECT_FALSE(SaveStore::KeyExists("OwnCarList"));
  SaveStore::Save("OwnCarList", std::vector<int>{});
  EXPECT_TRUE(SaveStore::KeyExists("OwnCarList"));  // an empty list is stored
  // The development switch's wipe: present and absent keys alike.
  for (const char* key :
       {"CarID", "Gold", "InitGold", "IsAudio", "RemoveAd", "OwnCarList", "LastOffLineTime"}) {
    SaveStore::DeleteKey(key);
  }
  EXPECT_FALSE(SaveStore::KeyExists("OwnCarList"));
  Reopen();
  EXPECT_FALSE(SaveStore::KeyExists("OwnCarList"));
  // The default is not empty, so the empty list stored earlier would show up if the delete had not
  // reached the file.
  EXPECT_EQ(SaveStore::Load("OwnCarList", std::vector<int>{4}), std::vector<int>{4});
}

TEST_F(SaveStoreTest, StringLiteralsAreStrings) {
  // In overload resolution a const char* converts to bool more readily than to std::string, so
  // without special care a literal could be stored as true.
  SaveStore::Save("Gold", "3000");
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "3000");
  EXPECT_EQ(SaveStore::Load("Missing", "0"), "0");
}

TEST_F(SaveStoreTest, EntriesThatCannotBeDecodedAreSetAsideOneByOneAndReadAsAbsent) {
  // What a hand edit or another tool might leave behind.
  Stores::Close();
  // Each bad row fails in its own way: text under int, 2^40 that overflows a 32-bit int, a bool
  // that is neither 0 nor 1, an unknown type name, a list with a gap, and a time that does not
  // parse.
  ASSERT_TRUE(
      RawDatabase(dir / Stores::kSaveFile)
          .Exec("INSERT INTO entries(key, type, value) VALUES"
                "('TextInt', 'int', 'seven'), ('Huge', 'int', 1099511627776), ('Bool2', 'bool', 2),"
                "('Shape', 'polygon', 'x'), ('BadList', 'intlist', '[1,,2]'), ('BadTime', "
                "'datetime', 'noon'),"
                "('Good', 'int', 11)"));
  ASSERT_TRUE(Stores::Open(dir.path()));
  LogCapture logs;
  EXPECT_EQ(SaveStore::Load("TextInt", -1), -1);
  // Repeated on purpose: the first read moved the entry out, so this one finds nothing and must
  // not log a second line.
  EXPECT_EQ(SaveStore::Load("TextInt", -1), -1);
  EXPECT_EQ(SaveStore::Load("Huge", -1), -1);
  // Taking any nonzero number as true would give true here.
  EXPECT_EQ(SaveStore::Load("Bool2", false), false);
  EXPECT_EQ(SaveStore::Load<std::string>("Shape", "d"), "d");
  EXPECT_EQ(SaveStore::Load("BadList", std::vector<int>{9}), std::vector<int>{9});
  EXPECT_EQ(SaveStore::Load("BadTime", DateTime{9}), DateTime{9});
  EXPECT_EQ(SaveStore::Load("Good", -1), 11);
  int textIntLines = 0;
  for (const auto& l : logs.problems) textIntLines += l.find("set 'TextInt' aside") != std::string::npos;
  EXPECT_EQ(textIntLines, 1);
  EXPECT_FALSE(SaveStore::KeyExists("TextInt"));
  // Writing the key again makes it whole.
  SaveStore::Save("TextInt", 7);
  EXPECT_EQ(SaveStore::Load("TextInt", -1), 7);

  // The damaged values are kept, the good one stays, and the store opens as it is.
  Stores::Close();
  {
    RawDatabase raw(dir / Stores::kSaveFile);
    // The inner query sorts by key so that the joined text has a fixed order. TextInt still shows
    // its old 'seven', although the key has been saved anew in entries.
    EXPECT_EQ(raw.Text("SELECT group_concat(key || '=' || value, ' ') FROM (SELECT key, value "
                       "FROM set_aside ORDER BY key)"),
              "BadList=[1,,2] BadTime=noon Bool2=2 Huge=1099511627776 Shape=x TextInt=seven");
    EXPECT_EQ(raw.Text("SELECT value FROM entries WHERE key = 'Good'"), "11");
  }
  ASSERT_TRUE(Stores::Open(dir.path()));
  // Damage in single entries must not cost the player the whole file, so the store opens normally
  // and is not moved aside.
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
  EXPECT_EQ(SaveStore::Load("TextInt", -1), 7);
}

TEST_F(SaveStoreTest, ATransactionKeepsAllOfItsSavesOrNone) {
  SaveStore::Save("Gold", "5000");
  {
    SaveStore::Transaction buy;
    SaveStore::Save("Gold", "2000");
    SaveStore::Save("OwnCarList", std::vector<int>{3});
    // Reads inside see what was written so far.
    EXPECT_EQ(SaveStore::Load("Gold", "?"), "2000");
    // Left without Commit: dropped as a whole.
  }
  EXPECT_EQ(SaveStore::Load("Gold", "?"), "5000");
  EXPECT_FALSE(SaveStore::KeyExists("OwnCarList"));

  {
    SaveStore::Transaction buy;
    SaveStore::Save("Gold", "2000");
    {
      SaveStore::Transaction inner;  // nested: only the outermost writes
      SaveStore::Save("OwnCarList", std::vector<int>{3});
      // The inner Commit succeeds but makes nothing final; that is left to the outer one below.
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_TRUE(buy.Commit());
  }
  Reopen();
  EXPECT_EQ(SaveStore::Load("Gold", "?"), "2000");
  EXPECT_EQ(SaveStore::Load("OwnCarList", std::vector<int>{}), std::vector<int>{3});

  {
    // An inner part that gives up takes the whole change with it.
    SaveStore::Transaction buy;
    SaveStore::Save("Gold", "0");
    { SaveStore::Transaction inner; }
    // The outer Commit has to report failure, since the caller would otherwise believe that its
    // own saves were kept.
    EXPECT_FALSE(buy.Commit());
  }
  EXPECT_EQ(SaveStore::Load("Gold", "?"), "2000");
  // Saves outside any transaction are in the file at once again.
  SaveStore::Save("Gold", "10");
  Reopen();
  EXPECT_EQ(SaveStore::Load("Gold", "?"), "10");
}

TEST_F(SaveStoreTest, AClosedStoreReadsDefaultsAndDropsWrites) {
  SaveStore::Save("Gold", "500");
  Stores::Close();
  {
    LogCapture logs;
    SaveStore::Save("Gold", "900");
    SaveStore::DeleteKey("Gold");
    EXPECT_FALSE(SaveStore::KeyExists("Gold"));
    EXPECT_EQ(SaveStore::Load("Gold", "0"), "0");
    EXPECT_TRUE(logs.AnyProblemContains("'Gold' was not saved"));
  }
  ASSERT_TRUE(Stores::Open(dir.path()));
  // Neither "900" nor the delete was held back and applied on opening; the value from before the
  // close is intact.
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "500");
}

}  // namespace
}  // namespace engine
