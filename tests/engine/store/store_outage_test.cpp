// The stores against what a device can throw at them: odd files in the data folder, a disk
// that is full or read-only at start, a log that grows or is damaged, and more than one
// outage in a run. Every case keeps the player's progress or says plainly what was lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <thread>

#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::FileMode;
using testing::FilesContaining;
using testing::FullDisk;
using testing::LogCapture;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

using Kind = StoreDatabase::Damage::Kind;

void WriteProgress(const fs::path& dir) {
  ASSERT_TRUE(Stores::Open(dir));
  SaveStore::Save("Gold", "987654");
  SaveStore::Save("OwnCarList", std::vector<int>{0, 1, 2, 3, 4});
  Stores::Close();
}

TEST(StoreOutage, AFifoOrAFolderInPlaceOfAStoreFileNeverHoldsTheStart) {
  for (const char* name : {"save.db", "prefs.db", "save.db-wal", "save.db-shm"}) {
    SCOPED_TRACE(name);
    TempDir dir;
    if (std::string_view(name).find('-') != std::string_view::npos) WriteProgress(dir.path());
    ASSERT_EQ(::mkfifo((dir / name).c_str(), 0600), 0);
    // Opened on a thread so a hang fails the test instead of stalling it.
    auto opened = std::async(std::launch::async, [&] {
      LogCapture logs;
      Stores::Open(dir.path());
      return logs.AnyProblemContains("a FIFO");
    });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(20)), std::future_status::ready)
        << "opening blocked on the FIFO";
    EXPECT_TRUE(opened.get()) << "the log names what stands there";
    const StoreKind kind = std::string_view(name).starts_with("prefs") ? StoreKind::Prefs
                                                                       : StoreKind::Save;
    EXPECT_FALSE(Stores::IsOpen(kind));
    EXPECT_TRUE(Stores::IsOpen(kind == StoreKind::Save ? StoreKind::Prefs : StoreKind::Save));
    const auto damage = Stores::TakeDamage();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].second.kind, Kind::Unreadable);
    SaveStore::Save("Gold", "1");  // waits in memory; the FIFO is never written over
    Stores::Close();
    struct stat st {};
    ASSERT_EQ(::stat((dir / name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
  }
}

TEST(StoreOutage, AnIntactSaveOnAFullDiskIsShownAndItsChangesWaitUntilThereIsRoom) {
  TempDir dir;
  WriteProgress(dir.path());
  ASSERT_FALSE(fs::exists(dir / "save.db-shm"));
  {
    FullDisk full(0);  // not a byte more: no -shm, no log frame
    Stores::Open(dir.path());
    EXPECT_TRUE(Stores::IsOpen(StoreKind::Save));
    EXPECT_EQ(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::Opened);
    EXPECT_EQ(SaveStore::Load("Gold", "0"), "987654") << "the player's own save, not a new game";
    EXPECT_EQ(SaveStore::Load("OwnCarList", std::vector<int>{}).size(), 5u);
    SaveStore::Save("OwnCarList", std::vector<int>{0, 1, 2, 3, 4, 5});
    EXPECT_TRUE(Stores::HasUnsavedChanges());
    EXPECT_TRUE(Stores::TakeUnsavedNotice());
    EXPECT_TRUE(FilesContaining(dir.path(), "damaged").empty());
    full.Lift();
    Stores::SaveUnsavedChanges();
    EXPECT_FALSE(Stores::HasUnsavedChanges());
  }
  Stores::Close();
  ASSERT_TRUE(Stores::Open(dir.path()));
  EXPECT_EQ(SaveStore::Load("OwnCarList", std::vector<int>{}).size(), 6u);
  Stores::Close();
}

TEST(StoreOutage, AnIntactSaveInAReadOnlyFolderOpensReadOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to give the folder to another user";
  TempDir dir;
  WriteProgress(dir.path());
  // Another user, for whom the folder and its files are read-only (root writes anywhere).
  const uid_t nobody = 65534;
  for (const auto& p : {dir.path(), dir / "save.db", dir / "prefs.db"}) {
    ASSERT_EQ(::chown(p.c_str(), nobody, nobody), 0);
    ::chmod(p.c_str(), fs::is_directory(p) ? 0500 : 0400);
  }
  EXPECT_EXIT(
      {
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) _exit(2);
        Stores::Open(dir.path());
        bool ok = Stores::IsReadOnly(StoreKind::Save) &&
                  SaveStore::Load("Gold", std::string("0")) == "987654";
        SaveStore::Save("Gold", "5");  // waits in memory, read back as if saved
        ok = ok && SaveStore::Load("Gold", std::string("0")) == "5" &&
             Stores::HasUnsavedChanges() && Stores::TakeUnsavedNotice() &&
             !Stores::TakeUnsavedNotice() && !fs::exists(dir / "save.db-shm");
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadBytes(dir / "save.db").substr(0, 15), "SQLite format 3");
}

TEST(StoreOutage, EveryNewOutageIsToldAgain) {
  TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  SaveStore::Save("Gold", "1");
  for (int outage = 0; outage < 3; ++outage) {
    SCOPED_TRACE(outage);
    FullDisk full(0);
    SaveStore::Save("Gold", std::to_string(outage));
    SaveStore::Save("OwnCarList", std::vector<int>{outage});
    EXPECT_TRUE(Stores::TakeUnsavedNotice());
    EXPECT_FALSE(Stores::TakeUnsavedNotice()) << "one outage is told once";
    full.Lift();
    Stores::SaveUnsavedChanges();
    EXPECT_FALSE(Stores::HasUnsavedChanges());
    EXPECT_FALSE(Stores::TakeUnsavedNotice());
  }
  Stores::Close();
}

TEST(StoreOutage, TheLogStaysSmallOverHoursOfLaps) {
  TempDir dir;
  ASSERT_TRUE(Stores::Open(dir.path()));
  // Ten thousand seconds of play: a lap's gold every few seconds, the activity stamp each
  // minute and a purchase now and then.
  uintmax_t largest = 0;
  for (int second = 0; second < 10000; second += 3) {
    SaveStore::Save("Gold", std::string(40, '9') + std::to_string(second));
    if (second % 60 == 0) {
      SaveStore::Transaction stamp;
      SaveStore::Save("LastOffLineTime", Clock::Now());
      ASSERT_TRUE(stamp.Commit());
    }
    if (second % 900 == 0) {
      SaveStore::Transaction buy;
      SaveStore::Save("OwnCarList", std::vector<int>{second});
      ASSERT_TRUE(buy.Commit());
    }
    largest = std::max(largest, fs::file_size(dir / "save.db-wal"));
  }
  RecordProperty("largest_log_bytes", std::to_string(largest));
  EXPECT_LT(largest, 160u * 1024) << "the log grew to " << largest << " bytes";
  Stores::Close();
}

// Flips one bit in the page of the given frame of a log (4096-byte pages).
void FlipInFrame(const fs::path& wal, int frame) {
  std::string bytes = ReadBytes(wal);
  const size_t at = 32 + static_cast<size_t>(frame) * (24 + 4096) + 24 + 100;
  ASSERT_LT(at, bytes.size());
  bytes[at] ^= 0x10;
  WriteBytes(wal, bytes);
}

TEST(StoreOutage, ADamagedLogIsKeptAndWhatItLostIsTold) {
  TempDir live, copy;
  ASSERT_TRUE(Stores::Open(live.path()));
  // A kill leaves the log full of plain writes: five cars bought one by one.
  for (int n = 1; n <= 5; ++n) {
    std::vector<int> cars;
    for (int i = 0; i < n; ++i) cars.push_back(i);
    SaveStore::Save("OwnCarList", cars);
  }
  for (const char* f : {"save.db", "save.db-wal", "prefs.db"}) {
    fs::copy_file(live / f, copy / f);
  }
  Stores::Close();
  FlipInFrame(copy / "save.db-wal", 1);
  const std::string damaged = ReadBytes(copy / "save.db-wal");

  LogCapture logs;
  ASSERT_TRUE(Stores::Open(copy.path()));
  EXPECT_TRUE(logs.AnyProblemContains("damaged"));
  const auto damage = Stores::TakeDamage();
  ASSERT_EQ(damage.size(), 1u);
  EXPECT_EQ(damage[0].second.kind, Kind::LogLost);
  EXPECT_GE(damage[0].second.lostSaves, 3);
  EXPECT_EQ(ReadBytes(damage[0].second.keptAs), damaged) << "the log is kept as it was";
  EXPECT_LT(SaveStore::Load("OwnCarList", std::vector<int>{}).size(), 5u);
  SaveStore::Save("Gold", "1");
  Stores::Close();
  // Folded in and restarted: the next start finds nothing more to report.
  ASSERT_TRUE(Stores::Open(copy.path()));
  EXPECT_TRUE(Stores::TakeDamage().empty());
  Stores::Close();
}

TEST(StoreOutage, AnIntactLogReportsNothing) {
  TempDir live, copy;
  ASSERT_TRUE(Stores::Open(live.path()));
  for (int n = 1; n <= 5; ++n) SaveStore::Save("MiniGameIndex", n);
  for (const char* f : {"save.db", "save.db-wal"}) fs::copy_file(live / f, copy / f);
  // A kill in the middle of a frame leaves a part of one behind.
  std::string wal = ReadBytes(copy / "save.db-wal");
  WriteBytes(copy / "save.db-wal", wal + std::string(1000, '\x5a'));
  Stores::Close();
  ASSERT_TRUE(Stores::Open(copy.path()));
  EXPECT_TRUE(Stores::TakeDamage().empty());
  EXPECT_EQ(SaveStore::Load("MiniGameIndex", 0), 5);
  Stores::Close();
}

TEST(StoreOutage, DataFilesAndFoldersAreUserOnlyWhateverTheUmask) {
  TempDir dir;
  const mode_t old = ::umask(0);
  const fs::path data = dir / "data";
  fs::create_directory(data);
  ::chmod(data.c_str(), 0777);  // a folder an older run or another tool left open
  ASSERT_TRUE(Stores::Open(data));
  SaveStore::Save("Gold", "1");
  EXPECT_EQ(FileMode(data), 0700u);
  for (const char* f : {"save.db", "prefs.db", "save.db-wal"}) EXPECT_EQ(FileMode(data / f), 0600u) << f;
  Stores::Close();
  const fs::path fresh = dir / "a" / "b";
  ASSERT_TRUE(Stores::Open(fresh));
  EXPECT_EQ(FileMode(fresh), 0700u);
  Stores::Close();
  ::umask(old);
}

}  // namespace
}  // namespace engine
