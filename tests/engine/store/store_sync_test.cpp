// When the stores sync their files to disk. A write that returned is in the file and survives a
// kill of the process (store_crash_test); a power cut spares only what was synced. A sync costs
// milliseconds, so a plain write (a lap's gold) must not sync, while every transaction's commit,
// Checkpoint and Close must, and so make every write before them durable.
//
// SQLite reaches the disk through its VFS: the tests put a counting layer over the default one
// and see every sync SQLite asks the system for.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {

// Syncs of the files whose names end in "save.db" or "prefs.db" and their logs.
struct SyncCount {
  // The log counts are for the write-ahead log, the main counts for the database file itself, so a
  // test can tell a commit's sync from one that follows folding the log in.
  int saveLog = 0, saveMain = 0, prefsLog = 0, prefsMain = 0;
  int save() const { return saveLog + saveMain; }
  int prefs() const { return prefsLog + prefsMain; }
};
// Each open counted file holds a pointer into this object, so tests reset it by assigning {} in
// place, and files opened earlier go on counting.
SyncCount g_syncs;

// SQLite sees this only as a sqlite3_file, so base has to stay the first member for the casts
// between the two to hold. The default VFS's own file object lies directly behind it in the same
// allocation.
struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;
  int* counter;  // nullptr: a file not counted
};

// Null until the layer is installed, which is also how InstallCountingVfs knows it has already
// run.
sqlite3_vfs* g_real = nullptr;
sqlite3_io_methods g_methods;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }

// Counts before forwarding, so a sync that the system refuses is counted as well. The result goes
// back unchanged.
int Sync(sqlite3_file* f, int flags) {
  if (int* counter = reinterpret_cast<CountingFile*>(f)->counter) ++*counter;
  return Real(f)->pMethods->xSync(Real(f), flags);
}

// Frees nothing: both file objects live in memory that SQLite allocated.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }

// Each entry must pass on the inner file, not the wrapper, because the real methods cast their
// argument to their own type. Version 3 announces the shared-memory methods, which a write-ahead
// log needs, and xFetch and xUnfetch.
void FillMethods() {
  g_methods.iVersion = 3;
  g_methods.xClose = Close;
  g_methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
  };
  g_methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
  };
  g_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) {
    return Real(f)->pMethods->xTruncate(Real(f), s);
  };
  g_methods.xSync = Sync;
  g_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) {
    return Real(f)->pMethods->xFileSize(Real(f), s);
  };
  g_methods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
  g_methods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
  g_methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
  };
  g_methods.xFileControl = [](sqlite3_file* f, int op, void* a) {
    return Real(f)->pMethods->xFileControl(Real(f), op, a);
  };
  g_methods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
  g_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
  };
  g_methods.xShmMap = [](sqlite3_file* f, int i, int s, int e, void volatile** p) {
    return Real(f)->pMethods->xShmMap(Real(f), i, s, e, p);
  };
  g_methods.xShmLock = [](sqlite3_file* f, int o, int n, int fl) {
    return Real(f)->pMethods->xShmLock(Real(f), o, n, fl);
  };
  g_methods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
  g_methods.xShmUnmap = [](sqlite3_file* f, int d) {
    return Real(f)->pMethods->xShmUnmap(Real(f), d);
  };
  g_methods.xFetch = [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    return Real(f)->pMethods->xFetch(Real(f), o, n, p);
  };
  g_methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 o, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), o, p);
  };
}

// The size test comes first because the unsigned subtraction would wrap for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* counting = reinterpret_cast<CountingFile*>(file);
  // One past the wrapper is the room that the enlarged szOsFile reserves for the real file.
  counting->real = reinterpret_cast<sqlite3_file*>(counting + 1);
  counting->base.pMethods = nullptr;
  counting->counter = nullptr;
  const int rc = g_real->xOpen(g_real, name, counting->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open. Setting it only when
  // the real file has methods keeps Close from calling through a null table.
  if (counting->real->pMethods) counting->base.pMethods = &g_methods;
  // SQLite passes no name for a temporary file; the empty path matches no tail, so such a file
  // stays uncounted.
  const std::string path = name ? name : "";
  const bool log = (flags & SQLITE_OPEN_WAL) != 0;
  // The flag picks the tail: a path ending in "save.db-wal" opened as a log counts in saveLog,
  // while "save.db-journal" matches neither tail and is not counted.
  if (EndsWith(path, log ? "save.db-wal" : "save.db")) {
    counting->counter = log ? &g_syncs.saveLog : &g_syncs.saveMain;
  } else if (EndsWith(path, log ? "prefs.db-wal" : "prefs.db")) {
    counting->counter = log ? &g_syncs.prefsLog : &g_syncs.prefsMain;
  }
  return rc;
}

sqlite3_vfs g_counting;

// The counting layer over the default VFS, for the test program's life.
void InstallCountingVfs() {
  // Once registered, the layer is itself the default VFS. A second run would find it as g_real,
  // and Open would then call itself without end.
  if (g_real) return;
  g_real = sqlite3_vfs_find(nullptr);
  FillMethods();
  // The copy keeps the default VFS's other functions and its private data, so only opening a file
  // takes a new path.
  g_counting = *g_real;
  g_counting.zName = "counting";
  g_counting.pNext = nullptr;
  // SQLite allocates this many bytes per file, enough for the wrapper and the real file behind it.
  g_counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + g_real->szOsFile;
  g_counting.xOpen = Open;
  // The 1 makes this the default, so connections that name no VFS go through it.
  sqlite3_vfs_register(&g_counting, 1);
}

class StoreSyncTest : public testing::StoreTest {
 protected:
  // The layer must be in place before the base class opens the stores, since a connection keeps
  // the VFS it was opened with.
  void SetUp() override {
    InstallCountingVfs();
    StoreTest::SetUp();
    // A few of everything first, so the log is in use and its header written.
    SaveStore::Save("Gold", "100");
    PlayerPrefs::SetInt("GuideFinish", 3);
    SaveStore::Transaction warm;
    SaveStore::Save("OwnCarList", std::vector<int>{0});
    warm.Commit();
    g_syncs = {};
  }
};

TEST_F(StoreSyncTest, PlainWritesDoNotSyncButEveryDurablePointDoes) {
  struct Case {
    const char* what;
    std::function<void()> act;
    bool saveSyncs;
    bool prefsSyncs;
  };
  // The cases share one pair of stores and run in this order, so values written by one are still
  // there for the next.
  const std::vector<Case> cases = {
      {"a lap's gold, many times over",
       [] {
         for (int i = 0; i < 50; ++i) SaveStore::Save("Gold", std::to_string(1000 + i));
       },
       false, false},
      {"plain deletes and preference sets",
       [] {
         SaveStore::DeleteKey("OfflinePendingGold");
         SaveStore::Save("IsAudio", false);
         for (int i = 0; i < 20; ++i) PlayerPrefs::SetInt("LevelDirftGame", i);
       },
       false, false},
      {"a purchase: one transaction",
       [] {
         SaveStore::Transaction buy;
         SaveStore::Save("Gold", "10");
         SaveStore::Save("OwnCarList", std::vector<int>{0, 1});
         EXPECT_TRUE(buy.Commit());
       },
       true, false},
      {"nested transactions sync once, at the outermost commit",
       [] {
         SaveStore::Transaction outer;
         {
           SaveStore::Transaction inner;
           SaveStore::Save("Gold", "11");
           EXPECT_TRUE(inner.Commit());
           // The count was set to zero just before the case began, so anything above zero here
           // comes from the inner commit.
           EXPECT_EQ(g_syncs.save(), 0) << "synced at the inner commit";
         }
         EXPECT_TRUE(outer.Commit());
       },
       true, false},
      {"a transaction that changes nothing still syncs the plain writes before it",
       [] {
         SaveStore::Save("Gold", "12");
         SaveStore::Transaction nothing;
         SaveStore::DeleteKey("NeverStored");
         EXPECT_TRUE(nothing.Commit());
       },
       true, false},
      {"a transaction given up changes nothing and leaves plain writes unsynced after it",
       [] {
         { SaveStore::Transaction dropped; SaveStore::Save("Gold", "0"); }
         // The transaction ends uncommitted with its braces, before the loop starts, so the loop's
         // writes are plain ones.
         for (int i = 0; i < 10; ++i) SaveStore::Save("Gold", std::to_string(20 + i));
       },
       false, false},
      {"every activity stamp between laps syncs, not only the first",
       [] {
         for (int round = 0; round < 4; ++round) {
           for (int lap = 0; lap < 60; ++lap) {
             SaveStore::Save("Gold", std::string(80, '7') + std::to_string(lap));
           }
           // Leaves out whatever the sixty laps caused, so the check below sees this stamp's
           // commit alone.
           g_syncs = {};
           SaveStore::Transaction stamp;
           SaveStore::Save("LastOffLineTime", Clock::Now());
           SaveStore::Save("LatestSeenTime", Clock::Now());
           EXPECT_TRUE(stamp.Commit());
           EXPECT_GT(g_syncs.saveLog, 0) << "stamp " << round;
         }
         // This is the value the end of the test expects. The reset then hides the stamps' syncs,
         // already checked in each round, from the loop's own check.
         SaveStore::Save("Gold", "29");
         g_syncs = {};
       },
       false, false},
      {"PlayerPrefs::Save", [] { PlayerPrefs::SetInt("GuideFinish", 4); PlayerPrefs::Save(); },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A checkpoint after a transaction restarts the log, and the first write after that syncs
    // its new header: once per checkpoint, never per write.
    SaveStore::Save("Warm", 1);
    g_syncs = {};
    c.act();
    // Only whether a sync happened is compared, not how many.
    EXPECT_EQ(g_syncs.save() > 0, c.saveSyncs) << g_syncs.saveLog << " log, " << g_syncs.saveMain
                                              << " main syncs of the save store";
    EXPECT_EQ(g_syncs.prefs() > 0, c.prefsSyncs) << g_syncs.prefsLog << " log, "
                                                << g_syncs.prefsMain << " main syncs of prefs";
  }
  EXPECT_EQ(SaveStore::Load("Gold", "?"), "29");
}

TEST_F(StoreSyncTest, ClosingSyncsWhatPlainWritesLeft) {
  // Takes up the log header's sync that may follow the transaction in SetUp, so it is not charged
  // to the writes being tested.
  SaveStore::Save("Warm", 1);
  PlayerPrefs::SetInt("Warm", 1);
  g_syncs = {};
  SaveStore::Save("Gold", "777");
  PlayerPrefs::SetInt("GuideFinish", 5);
  // Shows that both writes are still unsynced, so the counts checked below arise during Reopen.
  ASSERT_EQ(g_syncs.save() + g_syncs.prefs(), 0);
  Reopen();
  // The main file is checked because closing folds the log into it.
  EXPECT_GT(g_syncs.saveMain, 0);
  EXPECT_GT(g_syncs.prefsMain, 0);
  EXPECT_EQ(SaveStore::Load("Gold", "?"), "777");
}

}  // namespace
}  // namespace engine
