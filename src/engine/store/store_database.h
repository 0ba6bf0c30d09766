#pragma once
// One player store file: typed entries in SQLite (WAL), held by this process alone while open.
// Every write that returned survives a kill of the process; a transaction's commit also survives
// a power cut, and takes every write before it along (the contract is spelt out in Connect).
// A damaged file is moved aside untouched for a fresh store.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/store/store_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class StoreDatabase {
 public:
  enum class OpenResult {
    Opened,      // an existing store, read as it was
    Created,     // there was no store: a fresh, empty one
    MovedAside,  // the file was damaged: kept under movedAsidePath(), a fresh store in its place
    Failed,      // nothing opened; the files were left as they were
  };

  // `label` names the store in log lines ("preference store", "save store").
  explicit StoreDatabase(std::string label);
  ~StoreDatabase();
  StoreDatabase(const StoreDatabase&) = delete;
  StoreDatabase& operator=(const StoreDatabase&) = delete;

  OpenResult Open(const std::filesystem::path& file);
  void Close();
  bool isOpen() const { return db_ != nullptr; }
  const std::filesystem::path& path() const { return path_; }
  // Where the damaged file went when Open answered MovedAside.
  const std::filesystem::path& movedAsidePath() const { return movedAside_; }
  // Open on a disk that takes no writes (full, read-only) opens an intact store read-only:
  // reads work, writes answer false. ReopenWritable tries for a writing connection again.
  bool readOnly() const { return readOnly_; }
  bool ReopenWritable();

  // What Open found lost or kept aside, for the player to be told once: each call hands over
  // what was found since the last.
  struct Damage {
    enum class Kind {
      Reset,       // the file could not be read: kept aside, a fresh store in its place
      Empty,       // the file was empty (it lost what it held): kept aside, a fresh store
      LogLost,     // the log was damaged: its later saves are lost, the rest opened
      Unreadable,  // the file (or one beside it) cannot be read: defaults, nothing saved
    };
    Kind kind;
    std::filesystem::path keptAs;  // the file kept aside (or the one in the way); may be empty
    int lostSaves = 0;             // LogLost: how many saves the damage took
  };
  std::vector<Damage> TakeDamage();

  // nullopt when the key is absent, the store is closed, or the entry cannot be read.
  std::optional<StoreValue> Read(const std::string& key);
  bool Exists(const std::string& key);
  // Each returns once the change is in the file (it survives a kill of the process; a power
  // cut only once the next commit, Checkpoint or Close has synced it); false (and a log line)
  // if it is not.
  bool Write(const std::string& key, const StoreValue& value);
  bool Delete(const std::string& key);
  bool DeleteAll();
  // Every readable entry, ordered by key.
  std::vector<std::pair<std::string, StoreValue>> ReadAll();
  // Folds the write-ahead log into the main file, syncing both: every write is durable after.
  bool Checkpoint();

  // Moves one entry out of the live table into the store's "set_aside" table, with the reason
  // and the time, and logs it: the rest of the store stays as it is, the key reads as absent
  // from now on, and the damaged value is kept for inspection rather than overwritten.
  bool SetAside(const std::string& key, const std::string& reason);

  // Groups writes into one durable change: none of them is on disk before the outermost Commit
  // returns true, and a kill or a power cut at any instant leaves all of them or none. The
  // commit syncs the file, so every write before it is durable too. Transactions nest; an
  // inner Rollback (or a failed write inside) makes the outermost Commit roll back and answer
  // false. Reads inside see the writes made so far.
  bool Begin();
  bool Commit();
  void Rollback();
  bool inTransaction() const { return depth_ > 0; }

 private:
  enum class Check { Valid, Empty, Damaged, Unavailable };

  // withoutLocks: the read-only look a disk that refuses writes still allows.
  Check Validate(const std::filesystem::path& file, std::string& why, bool withoutLocks);
  bool MoveAside(const std::filesystem::path& file);
  // Moves a rollback journal (never ours) or a log that does not belong to the database aside on
  // its own, so the intact database beside it opens as it is.
  void SetAsideForeignCompanions(const std::filesystem::path& file);
  bool CreateFresh(const std::filesystem::path& file);
  bool Connect(const std::filesystem::path& file);
  bool ConnectReadOnly(const std::filesystem::path& file);
  // Copies a log whose later frames SQLite would drop unseen aside and notes the loss; true
  // when it did.
  bool KeepDamagedLog(const std::filesystem::path& file);
  std::optional<StoreValue> DecodeRow(sqlite3_stmt* stmt, int typeColumn, int valueColumn,
                                      const std::string& key);
  bool Step(sqlite3_stmt* stmt, const char* what, const std::string& key);
  bool SetAsideLocked(const std::string& key, const std::string& reason);
  bool SyncLogLocked();
  bool CheckpointLocked();

  std::string label_;
  std::filesystem::path path_;
  std::filesystem::path movedAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* exists_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  bool readOnly_ = false;
  int validateRc_ = 0;  // SQLite's code for the last Validate that failed
  std::vector<Damage> damage_;
  int depth_ = 0;         // open Begin calls
  bool doomed_ = false;   // the open transaction must roll back
  bool unsynced_ = false;  // writes outside a transaction since the last sync
  int64_t changesAtBegin_ = 0;
  std::set<std::string> reportedKeys_;  // unreadable entries already logged once
  std::mutex mutex_;
};

}  // namespace engine
