// A store file that cannot be read is kept, byte for byte, beside a fresh store; the game goes on
// with defaults and says so.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <functional>
#include <map>
#include <random>
#include <set>

#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FileMode;
using testing::FilesContaining;
using testing::LogCapture;
using testing::RawDatabase;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// The fixed seed gives the same bytes on each run, so a failing case can be repeated. Callers pass
// different seeds wherever two files must be told apart by content. The cast keeps the low eight
// bits of each 32-bit draw.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

// A real save store holding enough entries to span several pages, closed cleanly.
void WriteHealthyStore(const fs::path& dir) {
  // A failed ASSERT returns from this helper only, and the caller runs on. A caller that must stop
  // has to look at HasFatalFailure itself.
  ASSERT_TRUE(Stores::Open(dir));
  for (int i = 0; i < 200; ++i) SaveStore::Save("ProfitAddLv_" + std::to_string(i), i);
  SaveStore::Save("Gold", "123456");
  // Callers cut, overwrite or copy save.db alone, so the entries have to be in that file by now
  // and not waiting in the log.
  Stores::Close();
}

void Truncate(const fs::path& file, uintmax_t size) { fs::resize_file(file, size); }

struct DamageCase {
  // Becomes the last part of the test's name, so it must be unique and made of characters
  // GoogleTest accepts there: no spaces or dashes.
  const char* name;
  // Leaves a damaged save store in the folder.
  std::function<void(const fs::path& dir)> damage;
};

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const fs::path& dir) { WriteBytes(dir / "save.db", RandomBytes(3000, 1)); }},
    {"TextFile",
     [](const fs::path& dir) { WriteBytes(dir / "save.db", "Gold=3000\nInitGold=1\n"); }},
    {"RandomBytesWithLogFiles",
     [](const fs::path& dir) {
       // Three different seeds, so a companion kept under the wrong suffix would fail the byte
       // comparison.
       WriteBytes(dir / "save.db", RandomBytes(4096, 2));
       WriteBytes(dir / "save.db-wal", RandomBytes(8192, 3));
       WriteBytes(dir / "save.db-shm", RandomBytes(32768, 4));
     }},
    {"TruncatedToHalf",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       Truncate(dir / "save.db", fs::file_size(dir / "save.db") / 2);
     }},
    {"TruncatedInsideAPage",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       // With 4096-byte pages this keeps page one whole and 1000 bytes of page two, 5096 bytes in
       // all.
       Truncate(dir / "save.db", 4096 + 1000);
     }},
    {"TruncatedByItsLastByte",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       // The length is no longer a whole number of pages, though just one byte is gone.
       Truncate(dir / "save.db", fs::file_size(dir / "save.db") - 1);
     }},
    {"TruncatedByItsLastPage",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       // Here the length is still a whole number of pages, so an odd file size cannot give the
       // damage away.
       Truncate(dir / "save.db", fs::file_size(dir / "save.db") - 4096);
     }},
    {"TruncatedInsideTheHeader",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       // Shorter than SQLite's 100-byte header, yet the format signature at the very start
       // survives.
       Truncate(dir / "save.db", 60);
     }},
    {"PageOverwritten",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       std::string bytes = ReadBytes(dir / "save.db");
       // Makes sure the third page exists in full and is not the end of the file, so the
       // replacement below leaves the length as it was.
       ASSERT_GT(bytes.size(), 3u * 4096);
       std::string noise = RandomBytes(4096, 5);
       // Overwrites bytes 8192 to 12287, the third page. The header and the file size stay right,
       // so the damage shows only in the content.
       bytes.replace(2 * 4096, 4096, noise);
       WriteBytes(dir / "save.db", bytes);
     }},
    {"AnotherSchema",
     [](const fs::path& dir) {
       RawDatabase other(dir / "save.db");
       // A sound SQLite file that is not a save store. It has to be moved aside like a broken one,
       // and its Gold row must not be read.
       ASSERT_TRUE(
           other.Exec("CREATE TABLE settings(k TEXT, v TEXT); "
                      "INSERT INTO settings VALUES('Gold', '3000')"));
     }},
    {"SameTableOtherApplication",
     [](const fs::path& dir) {
       RawDatabase other(dir / "save.db");
       // The table is called entries and holds a Gold row, but the store did not make this file. A
       // matching table is not enough for it to be opened.
       ASSERT_TRUE(
           other.Exec("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, "
                      "value NOT NULL) "
                      "WITHOUT ROWID; INSERT INTO entries VALUES('Gold', 'string', '3000')"));
     }},
    {"NewerStoreLayout",
     [](const fs::path& dir) {
       WriteHealthyStore(dir);
       RawDatabase raw(dir / "save.db");
       // The entries are intact and just the version number differs. The file must be set aside
       // and not read under a layout the code may not understand.
       ASSERT_TRUE(raw.Exec("PRAGMA user_version = 2"));
     }},
    {"EmptySQLiteDatabase",
     [](const fs::path& dir) {
       RawDatabase other(dir / "save.db");
       ASSERT_TRUE(other.Exec("PRAGMA user_version = 5"));  // a header and no tables
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase. Without it a failing case would be printed as raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedSaveStore : public ::testing::TestWithParam<DamageCase> {};

// Runs once per damage case: open both stores, swap save.db for a damaged one, record its bytes,
// reopen, then compare what was kept and use the new store across another reopen.
TEST_P(DamagedSaveStore, IsMovedAsideUntouchedAndTheGameStartsWithDefaults) {
  TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  PlayerPrefs::SetInt("GuideFinish", 2);  // the other store is healthy and must stay so
  Stores::Close();
  // Each case starts without a save file. Otherwise AnotherSchema, for example, would add its
  // table to a healthy store. prefs.db is left in place.
  fs::remove(dir / "save.db");
  GetParam().damage(dir.path());
  // An ASSERT that fails inside the damage function leaves only that function. Without this check
  // the test would go on with a file that was never damaged as intended.
  if (::testing::Test::HasFatalFailure()) return;

  std::map<std::string, std::string> before;  // suffix -> bytes
  // The bytes must be taken before the open below, which moves the files. Suffixes with no file
  // get no map entry: RandomBytesWithLogFiles records three, TextFile one.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path f = dir / (std::string("save.db") + suffix);
    if (fs::exists(f)) before[suffix] = ReadBytes(f);
  }

  LogCapture logs;
  ASSERT_TRUE(Stores::Open(dir.path()));
  // Results are held per store: damage to the save store must not change how the prefs store
  // opens.
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::MovedAside);
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Prefs), StoreDatabase::OpenResult::Opened);
  const fs::path aside = Stores::Database(StoreKind::Save).movedAsidePath();
  EXPECT_NE(aside.filename().string().find("save.db.damaged-"), std::string::npos) << aside;
  EXPECT_TRUE(logs.AnyProblemContains(aside.string())) << "the log must say where the file went";

  // The damaged file and its companions, byte for byte.
  ASSERT_TRUE(before.count(""));
  EXPECT_EQ(ReadBytes(aside), before[""]);
  for (const char* suffix : {"-wal", "-shm"}) {
    if (before.count(suffix)) {
      // The suffix follows the whole new name, so the log of a file kept as X is X-wal. SQLite
      // looks for companions by that rule, so the kept set still belongs together.
      EXPECT_EQ(ReadBytes(aside.string() + suffix), before[suffix]);
    }
  }

  // A fresh store with defaults, which takes writes and keeps them.
  EXPECT_FALSE(SaveStore::KeyExists("Gold"));
  // Several cases leave a Gold value in the old file, such as 3000 or 123456. Reading the default
  // shows that nothing was carried over.
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "0");
  SaveStore::Save("Gold", "3000");
  EXPECT_EQ(PlayerPrefs::GetInt("GuideFinish"), 2);
  Stores::Close();
  // The reopen proves that the write reached the file, and that the fresh store is itself accepted
  // and not moved aside in turn.
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "3000");
  EXPECT_EQ(FileMode(dir / "save.db"), 0600u);
  EXPECT_EQ(ReadBytes(aside), before[""]);  // still there, still untouched
  Stores::Close();
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveStore, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedStore, ALogWithoutItsDatabaseIsKeptAsideAndNotReplayedIntoTheFreshStore) {
  TempDir dir;
  // A -wal from a healthy store whose main file has gone.
  ASSERT_TRUE(Stores::Open(dir.path()));
  SaveStore::Save("Gold", "777");
  // An empty log would hold nothing to replay, and the test would prove nothing.
  ASSERT_TRUE(fs::file_size(dir / "save.db-wal") > 0);
  // Copied while the store is open, because SQLite normally folds the log into the database and
  // deletes it when the last connection closes.
  fs::copy_file(dir / "save.db-wal", dir.path() / "kept-wal");
  Stores::Close();
  fs::remove(dir / "save.db");
  fs::rename(dir.path() / "kept-wal", dir / "save.db-wal");
  const std::string walBytes = ReadBytes(dir / "save.db-wal");

  LogCapture logs;
  ASSERT_TRUE(Stores::Open(dir.path()));
  // There is no save.db at this point; the leftover log alone is enough for the result to be
  // MovedAside.
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::MovedAside);
  EXPECT_EQ(ReadBytes(Stores::Database(StoreKind::Save).movedAsidePath().string() + "-wal"),
            walBytes);
  // If the log had been replayed into the new file, Gold would be here with 777.
  EXPECT_FALSE(SaveStore::KeyExists("Gold"));
  Stores::Close();
}

TEST(DamagedStore, EveryCutLengthIsCaughtNeverOpenedWithValuesMissing) {
  TempDir source;
  WriteHealthyStore(source.path());
  const std::string whole = ReadBytes(source / "save.db");
  std::vector<size_t> lengths;
  // Cuts of 1 to 64 bytes, one by one. The subtraction is unsigned, so the store must be larger
  // than 64 bytes.
  for (size_t n = 1; n <= 64; ++n) lengths.push_back(whole.size() - n);  // the last bytes
  // Lengths 100, 431, 762 and so on, stopping before the range covered above. The odd step makes
  // the cuts fall at different places within a page.
  for (size_t n = 100; n < whole.size() - 64; n += 331) lengths.push_back(n);
  LogCapture logs;
  TempDir dir;
  for (size_t length : lengths) {
    WriteBytes(dir / "save.db", whole.substr(0, length));
    ASSERT_TRUE(Stores::Open(dir.path()));
    EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::MovedAside)
        << "cut to " << length << " of " << whole.size() << " bytes";
    Stores::Close();
    // Removes the new store and the copy set aside, so the next length starts clean and the folder
    // does not fill up. The prefs files stay.
    for (const auto& f : FilesContaining(dir.path(), "save.db")) fs::remove(f);
    if (::testing::Test::HasFailure()) break;
  }
}

TEST(DamagedStore, AByteChangedAnywhereNeverChangesAValueUnseen) {
  TempDir source;
  ASSERT_TRUE(Stores::Open(source.path()));
  std::map<std::string, std::string> values;
  for (int i = 0; i < 60; ++i) {
    // Each key gets its own value, from 1000003 for Gold0 to 60000180 for Gold59, so a value that
    // turns up under the wrong key is noticed too. The largest product still fits an int.
    values["Gold" + std::to_string(i)] = std::to_string(1000003 * (i + 1));
    SaveStore::Save("Gold" + std::to_string(i), values["Gold" + std::to_string(i)]);
    SaveStore::Save("Level" + std::to_string(i), i);
  }
  Stores::Close();
  const std::string whole = ReadBytes(source / "save.db");
  std::mt19937 rng(1600);
  TempDir dir;
  LogCapture logs;
  int changedSeen = 0;
  for (int flip = 0; flip < 150; ++flip) {
    std::string bytes = whole;
    // The remainder is below size - 100, so the position runs from 100 to the last byte of the
    // file.
    const size_t at = 100 + rng() % (bytes.size() - 100);  // past the header, which is checked
    // Flips exactly one bit, so the byte always changes. Flipping the lowest bit of the digit 3
    // (0x33) gives 2 (0x32): still a good number, which reading the text as a number could not
    // catch.
    bytes[at] = static_cast<char>(bytes[at] ^ (1 << (rng() % 8)));
    WriteBytes(dir / "save.db", bytes);
    // Opening must succeed wherever the flip landed. How it opened is not checked, since the
    // change may hit an entry, the structure around it or unused space.
    ASSERT_TRUE(Stores::Open(dir.path()));
    for (int i = 0; i < 60; ++i) {
      const std::string key = "Gold" + std::to_string(i);
      const auto gold = SaveStore::TryLoad<std::string>(key);
      const auto level = SaveStore::TryLoad<int>("Level" + std::to_string(i));
      // Each entry reads as written, or reads as absent (set aside, or the file moved aside).
      EXPECT_TRUE(!gold || *gold == values[key]) << "byte " << at << ": " << *gold;
      // The message reads *level only when the check fails, and it can fail only when level holds
      // a value.
      EXPECT_TRUE(!level || *level == i) << "byte " << at << ": " << *level;
      changedSeen += !gold || !level;
    }
    Stores::Close();
    for (const auto& f : FilesContaining(dir.path(), "save.db")) fs::remove(f);
    if (::testing::Test::HasFailure()) break;
  }
  // Guards the test itself: if every flip had hit unused bytes, the checks above would pass
  // without showing anything.
  EXPECT_GT(changedSeen, 0);
}

// A journal or log beside an intact store that SQLite would replay or refuse.
struct ForeignCompanion {
  const char* name;
  const char* suffix;
  // Takes the folder because one case has to build a real database there to get its log.
  std::function<std::string(const fs::path& dir)> bytes;
};

const ForeignCompanion kForeignCompanions[] = {
    {"JunkJournal", "-journal", [](const fs::path&) { return RandomBytes(600, 20); }},
    {"TextJournal", "-journal", [](const fs::path&) { return std::string("hello"); }},
    {"JunkLog", "-wal", [](const fs::path&) { return RandomBytes(5000, 21); }},
    {"ShortLog", "-wal", [](const fs::path&) { return std::string("WAL"); }},
    {"AnotherStoresLog", "-wal",
     [](const fs::path& dir) {
       // A real log, written by a store of another page size.
       RawDatabase other(dir / "other.db");
       // The page size comes first because it is fixed once the database is created. Automatic
       // checkpoints are turned off so that the insert stays in the log.
       other.Exec("PRAGMA page_size=1024; PRAGMA journal_mode=WAL; CREATE TABLE t(x);"
                  "PRAGMA wal_autocheckpoint=0; INSERT INTO t VALUES(1)");
       // The bytes are read before the database object is destroyed; closing it could delete the
       // log.
       return ReadBytes(dir / "other.db-wal");
     }},
};

TEST(DamagedStore, AForeignJournalOrLogIsMovedAsideAndTheIntactStoreKept) {
  for (const ForeignCompanion& c : kForeignCompanions) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteHealthyStore(dir.path());
    const std::string junk = c.bytes(dir.path());
    ASSERT_FALSE(junk.empty());
    WriteBytes(dir.path() / (std::string("save.db") + c.suffix), junk);

    LogCapture logs;
    ASSERT_TRUE(Stores::Open(dir.path()));
    // Opened, not MovedAside: a bad companion must not cost the player the intact store beside it.
    EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
    EXPECT_EQ(SaveStore::Load("Gold", "0"), "123456");
    EXPECT_EQ(SaveStore::Load("ProfitAddLv_199", -1), 199);
    // Shows that the store can still write once the companion is out of the way; the reopen below
    // reads the 5 back.
    SaveStore::Save("Gold", "5");
    Stores::Close();
    const auto kept = FilesContaining(dir.path(), std::string("save.db") + c.suffix + ".foreign-");
    // Exactly one kept file, holding the same bytes as the junk: neither lost nor split.
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(kept[0]), junk);
    EXPECT_TRUE(logs.AnyProblemContains(kept[0].string()));
    EXPECT_TRUE(FilesContaining(dir.path(), "damaged").empty());
    ASSERT_TRUE(Stores::Open(dir.path()));
    EXPECT_EQ(SaveStore::Load("Gold", "0"), "5");
    Stores::Close();
  }
}

TEST(DamagedStore, DamageTwiceInOneSecondKeepsBothFiles) {
  TempDir dir;
  std::vector<std::string> garbage = {RandomBytes(1000, 10), RandomBytes(1000, 11)};
  // A set of paths, so two files kept under one name would count as one and fail the size check
  // below.
  std::set<fs::path> asides;
  LogCapture logs;
  for (const auto& bytes : garbage) {
    WriteBytes(dir / "save.db", bytes);
    ASSERT_TRUE(Stores::Open(dir.path()));
    asides.insert(Stores::Database(StoreKind::Save).movedAsidePath());
    Stores::Close();
    fs::remove(dir / "save.db");
  }
  ASSERT_EQ(asides.size(), 2u);
  std::set<std::string> kept;
  for (const auto& p : asides) kept.insert(ReadBytes(p));
  // Compared as sets because paths sort by name, which need not be the order in which the files
  // were damaged.
  EXPECT_EQ(kept, std::set<std::string>(garbage.begin(), garbage.end()));
}

TEST(DamagedStore, AnEmptyFileIsKeptAsideAndThePlayerToldOnce) {
  // Stores are built whole and renamed into place, so an empty save lost what it held.
  TempDir dir;
  // SQLite itself takes a zero-length file for a new database and opens it without complaint, so
  // the store has to notice this case on its own.
  WriteBytes(dir / "save.db", "");
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::MovedAside);
  const auto kept = FilesContaining(dir.path(), "damaged");
  ASSERT_EQ(kept.size(), 1u);
  // Taking the list also empties it, which is why the second call below finds nothing.
  const auto damage = Stores::TakeDamage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].first, StoreKind::Save);
  EXPECT_EQ(damage[0].second.kind, StoreDatabase::Damage::Kind::Empty);
  EXPECT_EQ(damage[0].second.keptAs, kept[0]);
  EXPECT_TRUE(Stores::TakeDamage().empty()) << "told once";
  SaveStore::Save("MiniGameIndex", 3);
  EXPECT_EQ(SaveStore::Load("MiniGameIndex", 0), 3);
  Stores::Close();
}

// The counterpart to the damage tests: the checks that catch broken files must not reject or
// rewrite a good one.
TEST(DamagedStore, AHealthyStoreIsOpenedAsItIs) {
  TempDir dir;
  WriteHealthyStore(dir.path());
  const std::string bytes = ReadBytes(dir / "save.db");
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "123456");
  EXPECT_EQ(SaveStore::Load("ProfitAddLv_199", -1), 199);
  Stores::Close();
  EXPECT_EQ(ReadBytes(dir / "save.db"), bytes);  // opening and reading wrote nothing
  EXPECT_TRUE(FilesContaining(dir.path(), "damaged").empty());
}

TEST(StoreInUse, ASecondCopyOfTheGameFindsTheStoreBusyAndLeavesItAlone) {
  TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  SaveStore::Save("Gold", "42");
  {
    LogCapture logs;
    StoreDatabase second("second copy");
    // Failed, not MovedAside: a store in use elsewhere is not damaged, and moving it would take
    // the file from under the running game.
    EXPECT_EQ(second.Open(dir / "save.db"), StoreDatabase::OpenResult::Failed);
    EXPECT_FALSE(second.isOpen());
    EXPECT_FALSE(second.Write("Gold", StoreValue::FromString("0")));
    EXPECT_TRUE(logs.AnyProblemContains("leaving the file as it is"));
    // A plain SQLite connection cannot even read the table while the first copy holds the store.
    EXPECT_EQ(RawDatabase(dir / "save.db").Text("SELECT count(*) FROM entries"), "<error>");
  }
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "42");
  SaveStore::Save("Gold", "43");
  Stores::Close();
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "43");
  EXPECT_TRUE(FilesContaining(dir.path(), "damaged").empty());
  Stores::Close();
}

TEST(StoreFolder, AFolderThatCannotBeUsedMeansDefaultsAndNoCrash) {
  TempDir dir;
  // An ordinary file sits where the folder should be, so no store can be created under that path.
  WriteBytes(dir / "not-a-folder", "x");
  LogCapture logs;
  EXPECT_FALSE(Stores::Open(dir / "not-a-folder"));
  EXPECT_FALSE(Stores::IsOpen(StoreKind::Save));
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "0");
  SaveStore::Save("Gold", "10");
  PlayerPrefs::SetInt("GuideFinish", 1);
  // The game plays on what it holds in memory, and the file in the way is left alone.
  EXPECT_EQ(PlayerPrefs::GetInt("GuideFinish"), 1);
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "10");
  EXPECT_TRUE(Stores::HasUnsavedChanges());
  EXPECT_EQ(ReadBytes(dir / "not-a-folder"), "x");
  EXPECT_FALSE(logs.problems.empty());
  Stores::Close();
}

TEST(StoreFolder, ChangesAStoreDoesNotTakeWaitInMemoryAndAreSavedWhenItWorksAgain) {
  TempDir dir;
  const fs::path data = dir / "data";
  WriteBytes(data, "in the way");  // the folder cannot be made: nothing opens
  LogCapture logs;
  EXPECT_FALSE(Stores::Open(data));
  SaveStore::Save("Gold", "10");
  {
    // One purchase: the price and the car wait together.
    SaveStore::Transaction buy;
    SaveStore::Save("Gold", "4");
    SaveStore::Save("OwnCarList", std::vector<int>{2});
    // Commit returns false because nothing reached a file, yet the changes stand in memory: Gold
    // reads 4 from here on, not 10.
    EXPECT_FALSE(buy.Commit());
  }
  {
    // Goes out of scope without Commit, so its change is undone. Gold goes 10, 4, then 0 inside
    // this block, and back to 4.
    SaveStore::Transaction dropped;  // a change given up leaves nothing, in memory either
    SaveStore::Save("Gold", "0");
  }
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "4");
  EXPECT_TRUE(Stores::TakeUnsavedNotice());
  EXPECT_FALSE(Stores::TakeUnsavedNotice()) << "the player is told once";

  // The disk is back: the next try saves everything in one change.
  fs::remove(data);
  fs::create_directories(data);
  // Must also open the store, since the first Open failed. No save file existed that these values
  // could overwrite, unlike in the test where another copy holds the store.
  Stores::SaveUnsavedChanges();
  EXPECT_FALSE(Stores::HasUnsavedChanges());
  SaveStore::Save("MiniGameIndex", 2);  // and writes go to the file again
  Stores::Close();
  ASSERT_TRUE(Stores::Open(data));
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "4");
  EXPECT_EQ(SaveStore::Load("OwnCarList", std::vector<int>{}), std::vector<int>{2});
  EXPECT_EQ(SaveStore::Load("MiniGameIndex", 0), 2);
  Stores::Close();
}

TEST(StoreFolder, AFullDiskKeepsTheChangeInMemoryUntilThereIsRoom) {
  TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  SaveStore::Save("Gold", "1");
  // A file-size limit stands in for a full disk: the log cannot grow by another megabyte.
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default this signal ends the process when a write passes the limit. Ignored, it lets the
  // write fail with an error the store can handle.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit full = old;
  // Leaves room for 4096 more bytes in the log, far less than the 1048576 of the new value. Only
  // the soft limit is lowered, so it can be raised again afterwards. It holds for the whole
  // process.
  full.rlim_cur = fs::file_size(dir / "save.db-wal") + 4096;
  setrlimit(RLIMIT_FSIZE, &full);
  const std::string big(1 << 20, '7');
  {
    LogCapture logs;
    SaveStore::Save("Gold", big);
    EXPECT_TRUE(Stores::HasUnsavedChanges());
    EXPECT_TRUE(logs.AnyProblemContains("kept in memory"));
  }
  // Served from memory: the file still has the earlier value 1.
  EXPECT_EQ(SaveStore::Load("Gold", "0"), big);
  // The limit has to be lifted before the retry, or that would fail in the same way.
  setrlimit(RLIMIT_FSIZE, &old);
  Stores::SaveUnsavedChanges();
  EXPECT_FALSE(Stores::HasUnsavedChanges());
  Stores::Close();
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(SaveStore::Load("Gold", "0"), big);
  EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
  Stores::Close();
}

TEST(StoreInUse, ChangesMadeWhileTheStoreCouldNotBeReadNeverOverwriteIt) {
  TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  SaveStore::Save("Gold", "42");
  Stores::Close();
  {
    // Another copy of the game holds the store: this one plays on defaults.
    StoreDatabase other("other copy");
    ASSERT_EQ(other.Open(dir / "save.db"), StoreDatabase::OpenResult::Opened);
    LogCapture logs;
    // The save store is held by the other copy, so Open reports failure and the values that follow
    // start from defaults.
    EXPECT_FALSE(Stores::Open(dir.path()));
    SaveStore::Save("Gold", "3000");
    EXPECT_EQ(SaveStore::Load("Gold", "0"), "3000");
  }
  // The other copy is gone, but what waits here grew from defaults: it is not written.
  Stores::SaveUnsavedChanges();
  EXPECT_TRUE(Stores::HasUnsavedChanges());
  Stores::Close();
  // Closing dropped the waiting 3000, so the reopen finds the 42 that was there before.
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "42");
  Stores::Close();
}

TEST(StoreFolder, TheDefaultFolderIsTheUsersDataFolder) {
  TempDir home;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  const fs::path dir = Stores::DefaultDataDir();
  // Put back before the checks. A variable that was not set is removed again and not left as an
  // empty string.
  old ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(fs::path(dir).lexically_normal(), (home / "Rovanta/Rovanta/").lexically_normal());
  // The temporary home starts out empty, so the folder can exist only because the call above made
  // it.
  EXPECT_TRUE(fs::is_directory(dir));
}

TEST(StoreFolder, FilesAreForTheUserOnly) {
  TempDir parent;
  const fs::path dataDir = parent / "Rovanta";
  ASSERT_TRUE(Stores::Open(dataDir));
  SaveStore::Save("Gold", "1");  // makes the -wal exist
  // A write to each store is needed so that both logs exist when their modes are checked.
  PlayerPrefs::SetInt("Coin", 1);
  EXPECT_EQ(FileMode(dataDir), 0700u);
  for (const char* name : {"save.db", "save.db-wal", "prefs.db", "prefs.db-wal"}) {
    EXPECT_EQ(FileMode(dataDir / name), 0600u) << name;
  }
  Stores::Close();

  // A store left readable by others (copied in by hand) is closed off when opened.
  ::chmod((dataDir / "save.db").c_str(), 0644);
  ASSERT_TRUE(Stores::Open(dataDir));
  // The mode was widened to 0644 while the store was closed, so opening has to correct existing
  // files as well as create new ones with the right mode.
  EXPECT_EQ(FileMode(dataDir / "save.db"), 0600u);
  EXPECT_EQ(SaveStore::Load("Gold", "0"), "1");
  Stores::Close();
}

}  // namespace
}  // namespace engine
