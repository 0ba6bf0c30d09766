// A writer killed at a random point in a stream of writes: every write that had returned must be
// in the store afterwards, and the store must open cleanly (never moved aside).

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_util.h"

namespace engine {
namespace {

using testing::FilesContaining;
using testing::TempDir;

std::string ItemKey(int round, int i) { return fmt::format("r{}/item{}", round, i); }
std::string CounterKey(int round) { return fmt::format("r{}/counter", round); }
std::string PrefKey(int round) { return fmt::format("r{}/pref", round); }
// Sizes from a few bytes to several pages, so commits span pages and overflow chains.
std::string Payload(int round, int i) {
  return fmt::format("{}:{}:", round, i) +
         std::string(static_cast<size_t>(i * 613 % 9000), 'a' + i % 26);
}
std::vector<int> ListFor(int i) { return std::vector<int>(static_cast<size_t>(i % 40), i); }

// The child: opens the stores and writes until it is killed, reporting on `ack` the index of
// each step once all of its writes have returned.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& dir, int round, int ack) {
  SetLogSink([](LogLevel, std::string_view) {});
  if (!Stores::Open(dir)) _exit(3);
  for (int i = 0; i < 100000; ++i) {
    SaveStore::Save(CounterKey(round), i);
    SaveStore::Save(ItemKey(round, i), Payload(round, i));
    if (i % 4 == 0) SaveStore::Save(fmt::format("r{}/list", round), ListFor(i));
    PlayerPrefs::SetInt(PrefKey(round), i);
    if (write(ack, &i, sizeof i) != sizeof i) _exit(4);
  }
  _exit(0);
}

// Checks round `round` against its last acknowledged step (-1: none).
void ExpectRoundKept(int round, int lastAck) {
  SCOPED_TRACE(fmt::format("round {}, last acknowledged step {}", round, lastAck));
  for (int i = 0; i <= lastAck; ++i) {
    ASSERT_EQ(SaveStore::Load<std::string>(ItemKey(round, i), "<missing>"), Payload(round, i))
        << "step " << i;
  }
  // The step after the last acknowledged one may have been partly written, no further.
  EXPECT_FALSE(SaveStore::KeyExists(ItemKey(round, lastAck + 2)));
  int counter = SaveStore::Load(CounterKey(round), -1);
  EXPECT_TRUE(counter == lastAck || counter == lastAck + 1) << counter;
  int pref = PlayerPrefs::GetInt(PrefKey(round), -1);
  EXPECT_TRUE(pref == lastAck || pref == lastAck + 1) << pref;
  if (lastAck >= 0) {
    int lastList = lastAck / 4 * 4;
    std::vector<int> list = SaveStore::Load(fmt::format("r{}/list", round), std::vector<int>{-1});
    EXPECT_TRUE(list == ListFor(lastList) || list == ListFor(lastList + 4));
  }
}

TEST(SaveStoreCrash, AKilledWriterLosesNoWriteThatReturned) {
  TempDir dir;
  std::mt19937 rng(20240501);
  constexpr int kRounds = 60;
  std::vector<int> lastAcks;
  int killedMidStream = 0;

  for (int round = 0; round < kRounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(dir.path(), round, fds[1]);
    }
    close(fds[1]);

    // Most kills land between writes of a running stream; some land while the child is still
    // opening (or, in round 0, creating) the stores.
    int waitFor = round % 8 == 0 ? 0 : static_cast<int>(rng() % 12) + 1;
    int lastAck = -1;
    int step = 0;
    while (lastAck + 1 < waitFor && read(fds[0], &step, sizeof step) == sizeof step) lastAck = step;
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped by itself, status " << status;
    while (read(fds[0], &step, sizeof step) == sizeof step) lastAck = step;
    close(fds[0]);
    killedMidStream += lastAck >= 0;
    lastAcks.push_back(lastAck);

    testing::LogCapture logs;
    ASSERT_TRUE(Stores::Open(dir.path()));
    EXPECT_NE(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::MovedAside);
    EXPECT_NE(Stores::LastOpenResult(StoreKind::Prefs), StoreDatabase::OpenResult::MovedAside);
    ExpectRoundKept(round, lastAck);
    Stores::Close();
    if (::testing::Test::HasFailure()) break;
  }

  EXPECT_GE(killedMidStream, 50);
  EXPECT_TRUE(FilesContaining(dir.path(), "damaged").empty());
  // A writer killed while building a fresh store leaves a temporary file; the next open clears it.
  EXPECT_TRUE(FilesContaining(dir.path(), ".new-").empty());
  // Every round is still whole after all the later crashes and recoveries.
  ASSERT_TRUE(Stores::Open(dir.path()));
  for (int round = 0; round < static_cast<int>(lastAcks.size()); ++round) {
    ExpectRoundKept(round, lastAcks[round]);
  }
  Stores::Close();
}

// Moves gold into a count, one unit per transaction, until killed: gold + count stays 100000.
// Reports on `ack` once its first transfer is done.
[[noreturn]] void TransferUntilKilled(const std::filesystem::path& dir, int ack) {
  SetLogSink([](LogLevel, std::string_view) {});
  if (!Stores::Open(dir)) _exit(3);
  for (bool first = true;; first = false) {
    SaveStore::Transaction move;
    const int gold = SaveStore::Load("Gold", 100000);
    SaveStore::Save("Gold", gold - 1);
    SaveStore::Save("Count", SaveStore::Load("Count", 0) + 1);
    if (!move.Commit()) _exit(4);
    if (first && write(ack, &gold, sizeof gold) != sizeof gold) _exit(5);
    if (gold <= 1) _exit(0);
  }
}

TEST(SaveStoreCrash, AKillNeverSplitsATransaction) {
  TempDir dir;
  std::mt19937 rng(7);
  int moved = 0;
  for (int round = 0; round < 40; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      TransferUntilKilled(dir.path(), fds[1]);
    }
    close(fds[1]);
    // However slow the machine, the kill lands among running transfers.
    int first = 0;
    ASSERT_EQ(read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    ASSERT_TRUE(Stores::Open(dir.path()));
    EXPECT_NE(Stores::LastOpenResult(StoreKind::Save), StoreDatabase::OpenResult::MovedAside);
    const int gold = SaveStore::Load("Gold", 100000);
    const int count = SaveStore::Load("Count", 0);
    Stores::Close();
    ASSERT_EQ(gold + count, 100000) << "round " << round << ": gold " << gold << ", count " << count;
    moved = count;
  }
  EXPECT_GT(moved, 40) << "the kills landed among running transactions";
}

}  // namespace
}  // namespace engine
