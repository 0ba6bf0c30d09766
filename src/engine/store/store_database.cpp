#include "engine/store/store_database.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <utility>

#include "engine/core/file_safety.h"
#include "engine/core/log.h"
#include "engine/platform/os/platform_files.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks a database as one of our stores ("RovS"), so a stranger's SQLite file is never taken
// for one.
constexpr int kApplicationId = 0x526F7653;
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL) "
    "WITHOUT ROWID";
// Files SQLite keeps beside a database; a damaged store is moved aside with all of them.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// The log is folded back after each transaction; plain writes (a lap's gold, never synced on
// their own) fold it only past this many pages, a backstop between the hub's minute stamps.
// After a checkpoint its file is cut back to this many bytes.
constexpr int kAutoCheckpointPages = 256;
constexpr int kLogSizeLimit = 64 * 1024;

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  return fs::path(file.string() + std::string(suffix));
}

// SQLite's VFS without file locks: a store the disk will not let us lock or index beside it is
// still read, in exclusive mode, with its log's index in memory.
constexpr const char* kNoLockVfs = "unix-none";

// Codes of a disk that refuses writes (full, read-only, no room for a -shm file), as opposed to
// a file that is damaged or held by another process.
bool IsDiskRefusal(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY ||
         primary == SQLITE_FULL;
}

// Opens a store for reading only, needing nothing written beside it: with no log to replay, as
// an immutable file (no locks, no -shm, no log); with a log, without locks in exclusive mode,
// which keeps the log's index in memory.
int OpenForReadingOnly(const fs::path& file, sqlite3** db) {
  std::error_code ec;
  const fs::path wal = fs::path(file.string() + "-wal");
  const bool log = fs::exists(wal, ec) && fs::file_size(wal, ec) > 0 && !ec;
  if (log) {
    int rc = sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READONLY, kNoLockVfs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(*db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    return rc;
  }
  std::string uri = "file:";
  for (char c : fs::absolute(file, ec).string()) {
    if (c == '%' || c == '?' || c == '#') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
      uri += hex;
    } else {
      uri += c;
    }
  }
  uri += "?immutable=1";
  return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

bool IsDamageCode(int rc) {
  int primary = rc & 0xff;
  // A hot rollback journal: our stores never write one, so the file is not ours.
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
         rc == SQLITE_READONLY_ROLLBACK;
}


std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  int bytes = sqlite3_column_bytes(stmt, column);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
              : std::string();
}

// Runs a one-row query on the checking connection; rc receives SQLite's code.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return std::nullopt;
  std::optional<std::string> result;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    result = ColumnText(stmt, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return result;
}


uint32_t BigEndian32(const unsigned char* b) {
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

// Never blocks: anything but a regular file gives no bytes.
std::string ReadPrefix(const fs::path& file, size_t n) {
  return ReadRegularPrefix(file, n).value_or(std::string());
}

// The page size a database header gives (bytes 16-17; 1 stands for 65536), 0 if not a valid one.
uint32_t HeaderPageSize(const std::string& header) {
  if (header.size() < 100) return 0;
  const auto* b = reinterpret_cast<const unsigned char*>(header.data());
  uint32_t size = (uint32_t{b[16]} << 8) | b[17];
  if (size == 1) size = 65536;
  if (size < 512 || size > 65536 || (size & (size - 1)) != 0) return 0;
  return size;
}

// True when a -wal file is SQLite's own log for a database of this page size: its magic, format
// and page size, and the checksum of its header.
bool IsOwnWal(const fs::path& wal, uint32_t pageSize) {
  const std::string header = ReadPrefix(wal, 32);
  if (header.size() != 32) return false;
  const auto* b = reinterpret_cast<const unsigned char*>(header.data());
  const uint32_t magic = BigEndian32(b);
  if (magic != 0x377f0682 && magic != 0x377f0683) return false;
  if (BigEndian32(b + 4) != 3007000 || BigEndian32(b + 8) != pageSize) return false;
  // The checksum runs over the first 24 bytes as 32-bit words, in the byte order the magic
  // names (big-endian for 0x377f0683).
  const bool big = (magic & 1) != 0;
  uint32_t s0 = 0, s1 = 0;
  for (int i = 0; i < 24; i += 8) {
    auto word = [&](int at) {
      return big ? BigEndian32(b + at)
                 : (uint32_t{b[at + 3]} << 24) | (uint32_t{b[at + 2]} << 16) |
                       (uint32_t{b[at + 1]} << 8) | b[at];
    };
    s0 += word(i) + s1;
    s1 += word(i + 4) + s0;
  }
  return s0 == BigEndian32(b + 24) && s1 == BigEndian32(b + 28);
}

// What SQLite will not replay of a log: it stops at the first frame whose checksum fails, with
// no word. A frame that fails while later whole frames of the same log (its salts) carry
// commits is damage, not a write cut short by a kill: those commits are lost.
struct LogScan {
  int lostCommits = 0;
  int lastGoodFrame = 0;
};

LogScan ScanLog(const fs::path& wal, uint32_t pageSize) {
  LogScan scan;
  const int fd = OpenRegularForReading(wal);
  if (fd < 0) return scan;
  std::string bytes;
  char buf[1 << 16];
  for (ssize_t r; (r = ::read(fd, buf, sizeof buf)) > 0 || (r < 0 && errno == EINTR);) {
    if (r > 0) bytes.append(buf, static_cast<size_t>(r));
  }
  ::close(fd);
  if (bytes.size() < 32) return scan;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool big = (BigEndian32(b) & 1) != 0;
  auto word = [&](size_t at) {
    return big ? BigEndian32(b + at)
               : (uint32_t{b[at + 3]} << 24) | (uint32_t{b[at + 2]} << 16) |
                     (uint32_t{b[at + 1]} << 8) | b[at];
  };
  uint32_t s0 = BigEndian32(b + 24), s1 = BigEndian32(b + 28);
  const uint32_t salt1 = BigEndian32(b + 16), salt2 = BigEndian32(b + 20);
  const size_t frameSize = 24 + size_t{pageSize};
  bool broken = false;
  int frame = 0;
  for (size_t at = 32; at + frameSize <= bytes.size(); at += frameSize, ++frame) {
    if (BigEndian32(b + at + 8) != salt1 || BigEndian32(b + at + 12) != salt2) break;
    const bool commit = BigEndian32(b + at + 4) != 0;
    if (broken) {
      scan.lostCommits += commit;
      continue;
    }
    auto sum = [&](size_t from, size_t to) {
      for (size_t i = from; i < to; i += 8) {
        s0 += word(i) + s1;
        s1 += word(i + 4) + s0;
      }
    };
    sum(at, at + 8);
    sum(at + 24, at + frameSize);
    if (s0 != BigEndian32(b + at + 16) || s1 != BigEndian32(b + at + 20)) {
      broken = true;
      continue;
    }
    if (commit) scan.lastGoodFrame = frame + 1;
  }
  return scan;
}

// A value's checksum rides in its type column, "string:1a2b3c4d": CRC-32 over the key, the type
// name and the value as text, so a changed byte anywhere in an entry is caught when it is read.
// Entries written before checksums were kept carry the bare type name and read as they are.
uint32_t Crc32(std::string_view bytes, uint32_t crc = 0) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
  return ~crc;
}

std::string EntryChecksum(std::string_view key, std::string_view type, std::string_view value) {
  uint32_t crc = Crc32(key);
  crc = Crc32(std::string_view("\0", 1), crc);
  crc = Crc32(type, crc);
  crc = Crc32(std::string_view("\0", 1), crc);
  crc = Crc32(value, crc);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", crc);
  return hex;
}

// The text a checksum is taken over: numbers in decimal (doubles exactly, in 17 digits), texts
// as stored.
std::string IntegerText(int64_t i) { return std::to_string(i); }
std::string RealText(double d) {
  if (std::isnan(d)) return "NaN";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

}  // namespace

StoreDatabase::StoreDatabase(std::string label) : label_(std::move(label)) {}

StoreDatabase::~StoreDatabase() { Close(); }

StoreDatabase::OpenResult StoreDatabase::Open(const fs::path& file) {
  Close();
  std::lock_guard lock(mutex_);
  path_ = file;
  movedAside_.clear();
  reportedKeys_.clear();

  // Fresh stores are built under a temporary name and renamed into place; a process killed while
  // building one leaves only that temporary file behind.
  std::error_code ec;
  std::string tempPrefix = file.filename().string() + ".new-";
  for (const auto& entry : fs::directory_iterator(file.parent_path(), ec)) {
    std::string name = entry.path().filename().string();
    if (name.rfind(tempPrefix, 0) != 0) continue;
    long pid = std::strtol(name.c_str() + tempPrefix.size(), nullptr, 10);
    if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
      fs::remove(entry.path(), ec);
    }
  }

  // Only regular files are read or handed to SQLite: a FIFO would hold the start for ever, a
  // folder or a device is not a store. The store then runs with defaults and saves nothing.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::string kind;
    const fs::path at = WithSuffix(file, suffix);
    if (KindOfFile(at, &kind) != FileKind::Other) continue;
    LogError("{}: {} is {}, not a store file; running with defaults and leaving it as it is",
             label_, at.string(), kind);
    damage_.push_back({Damage::Kind::Unreadable, at, 0});
    return OpenResult::Failed;
  }

  if (!fs::exists(file, ec)) {
    // A log left without its database would be replayed into the fresh store: keep it aside.
    bool strays = false;
    for (const char* suffix : kCompanions) {
      fs::path companion = WithSuffix(file, suffix);
      if (!fs::exists(companion, ec)) continue;
      if (fs::file_size(companion, ec) == 0 && !ec) {
        fs::remove(companion, ec);
      } else {
        strays = true;
      }
    }
    if (strays) {
      if (!MoveAside(file)) return OpenResult::Failed;
      LogWarning("{}: {} had no database beside it; moved it aside under {}", label_,
                 WithSuffix(file, "-wal").string(), movedAside_.string());
    }
    if (!CreateFresh(file) || !Connect(file)) return OpenResult::Failed;
    Log("{}: created {}", label_, file.string());
    return strays ? OpenResult::MovedAside : OpenResult::Created;
  }

  SetAsideForeignCompanions(file);
  const bool logDamaged = KeepDamagedLog(file);

  // Checking a file may leave an index (-shm) and an empty log beside it; they are not part of
  // what was there, so they go again and a file moved aside keeps only its own companions.
  bool had[std::size(kCompanions)];
  for (size_t c = 0; c < std::size(kCompanions); ++c) {
    had[c] = fs::exists(WithSuffix(file, kCompanions[c]), ec);
  }
  std::string why;
  Check check = Validate(file, why, false);
  if (check == Check::Unavailable && IsDiskRefusal(validateRc_)) {
    // The disk refused what reading needs (a -shm file, on a full or read-only disk): looked
    // at again without locks and without it. Never for a store another process holds.
    Log("{}: {} cannot be checked as usual ({}); checking it read-only", label_, file.string(), why);
    check = Validate(file, why, true);
  }
  for (size_t c = 0; c < std::size(kCompanions); ++c) {
    fs::path companion = WithSuffix(file, kCompanions[c]);
    if (had[c] || !fs::exists(companion, ec)) continue;
    if (std::string_view(kCompanions[c]) == "-shm" || fs::file_size(companion, ec) == 0) {
      fs::remove(companion, ec);
    }
  }
  switch (check) {
    case Check::Valid:
      if (!Connect(file) && !ConnectReadOnly(file)) return OpenResult::Failed;
      // The good part is folded in now, so the damaged rest never lingers behind new writes.
      if (logDamaged && !readOnly_) {
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      }
      return OpenResult::Opened;
    case Check::Empty:
      // Our stores are built whole and renamed into place: an empty one lost what it held. It
      // is kept aside all the same, so the player can be told where.
      if (!MoveAside(file)) {
        LogError("{}: {} is empty and cannot be moved aside; running with defaults", label_,
                 file.string());
        return OpenResult::Failed;
      }
      if (!CreateFresh(file) || !Connect(file)) return OpenResult::Failed;
      LogWarning("{}: {} was empty; kept it as {} and created a fresh store", label_,
                 file.string(), movedAside_.string());
      damage_.push_back({Damage::Kind::Empty, movedAside_, 0});
      return OpenResult::MovedAside;
    case Check::Damaged:
      // The whole store goes aside, its log with it: one loss to tell, not two.
      std::erase_if(damage_, [](const Damage& d) { return d.kind == Damage::Kind::LogLost; });
      if (!MoveAside(file)) {
        LogError(
            "{}: {} cannot be read ({}) nor moved aside; running with defaults and leaving "
            "the file as it is",
            label_, file.string(), why);
        return OpenResult::Failed;
      }
      if (!CreateFresh(file) || !Connect(file)) return OpenResult::Failed;
      LogWarning("{}: {} cannot be read ({}); kept it as {} and started with defaults", label_,
                 file.string(), why, movedAside_.string());
      damage_.push_back({Damage::Kind::Reset, movedAside_, 0});
      return OpenResult::MovedAside;
    case Check::Unavailable:
      // Checking needs no writes; an intact store on a full or read-only disk passes it and is
      // opened read-only above. This one could not even be read.
      LogError("{}: {} cannot be opened ({}); running with defaults and leaving the file as it is",
               label_, file.string(), why);
      damage_.push_back({Damage::Kind::Unreadable, file, 0});
      return OpenResult::Failed;
  }
  return OpenResult::Failed;
}

void StoreDatabase::SetAsideForeignCompanions(const fs::path& file) {
  // Only beside a file that is a database: a damaged one moves aside with all of its companions.
  const uint32_t pageSize = HeaderPageSize(ReadPrefix(file, 100));
  if (pageSize == 0) return;
  std::error_code ec;
  auto setAside = [&](const fs::path& companion, const char* what) {
    std::string target = companion.string() + ".foreign-" + TimeStamp();
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
      target = companion.string() + ".foreign-" + TimeStamp() + "-" + std::to_string(n);
    }
    std::string why;
    if (PlatformFiles::RenameNoReplace(companion, target, why)) {
      PlatformFiles::SyncDirectory(file.parent_path());
      LogWarning("{}: {} is {}; moved it aside as {} and kept {}", label_, companion.string(),
                 what, target, file.string());
    } else {
      LogError("{}: cannot move {} aside: {}", label_, companion.string(), why);
    }
  };
  // These stores write a log (-wal), never a rollback journal: any journal is not theirs, and
  // SQLite would either replay it into the store or refuse to open it.
  const fs::path journal = WithSuffix(file, "-journal");
  if (fs::exists(journal, ec) && fs::file_size(journal, ec) > 0 && !ec) {
    setAside(journal, "a rollback journal these stores never write");
  }
  const fs::path wal = WithSuffix(file, "-wal");
  if (fs::exists(wal, ec) && fs::file_size(wal, ec) > 0 && !ec && !IsOwnWal(wal, pageSize)) {
    setAside(wal, "not the log of this database");
  }
}

StoreDatabase::Check StoreDatabase::Validate(const fs::path& file, std::string& why,
                                             bool withoutLocks) {
  validateRc_ = SQLITE_OK;
  std::error_code ec;
  uintmax_t size = fs::file_size(file, ec);
  if (ec) {
    why = ec.message();
    return Check::Unavailable;
  }
  fs::path wal = WithSuffix(file, "-wal");
  if (size == 0) {
    uintmax_t walSize = fs::exists(wal, ec) ? fs::file_size(wal, ec) : 0;
    if (walSize == 0) return Check::Empty;
  } else {
    // Look at the header ourselves before SQLite touches anything.
    const std::optional<std::string> prefix = ReadRegularPrefix(file, 100);
    if (!prefix) {
      why = std::strerror(errno);
      return Check::Unavailable;
    }
    if (prefix->size() < 16 || std::memcmp(prefix->data(), "SQLite format 3", 16) != 0) {
      why = "not a SQLite database";
      return Check::Damaged;
    }
    // A file cut short may still pass SQLite's own checks when the lost pages held values only
    // the last rows used. Its header tells how long it must be: the page count (valid while the
    // change counter at 24 matches the one at 92) times the page size.
    const std::string& bytes = *prefix;
    const uint32_t pageSize = HeaderPageSize(bytes);
    if (pageSize == 0) {
      why = "the header gives no valid page size";
      return Check::Damaged;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const bool countValid = BigEndian32(b + 24) == BigEndian32(b + 92);
    const uintmax_t expected = uintmax_t{BigEndian32(b + 28)} * pageSize;
    // While a log with changes lies beside it (a kill during a checkpoint), pages may live in
    // the log: SQLite's checks below read them through it.
    const uintmax_t walSize = fs::exists(wal, ec) ? fs::file_size(wal, ec) : 0;
    if (walSize == 0 && (size % pageSize != 0 || (countValid && size < expected))) {
      why = "the file is " + std::to_string(size) + " bytes, its header asks for " +
            std::to_string(countValid ? expected : size / pageSize * pageSize + pageSize) +
            " (pages of " + std::to_string(pageSize) + " bytes)";
      return Check::Damaged;
    }
  }

  // A read-only connection that never checkpoints: checking a file must not change it.
  sqlite3* db = nullptr;
  int rc = withoutLocks ? OpenForReadingOnly(file, &db)
                        : sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  auto fail = [&](int code, std::string text) {
    validateRc_ = code;
    why = text.empty() ? sqlite3_errstr(code) : std::move(text);
    sqlite3_close(db);
    return IsDamageCode(code) ? Check::Damaged : Check::Unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : "");
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_extended_result_codes(db, 1);

  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_master", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  std::vector<std::string> objects;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    objects.push_back(ColumnText(stmt, 0) + " " + ColumnText(stmt, 1));
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
  // Besides the entries, a store may keep the entries it has set aside.
  std::erase(objects, std::string("table set_aside"));
  if (objects.size() != 1 || objects[0] != "table entries") {
    std::string list;
    for (const auto& o : objects) list += (list.empty() ? "" : ", ") + o;
    return fail(SQLITE_FORMAT, "another kind of database: " + (list.empty() ? "no tables" : list));
  }

  std::optional<std::string> appId = QueryText(db, "PRAGMA application_id", rc);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (appId != std::to_string(kApplicationId)) {
    return fail(SQLITE_FORMAT, "another application's database (id " + appId.value_or("?") + ")");
  }
  std::optional<std::string> version = QueryText(db, "PRAGMA user_version", rc);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (version != std::to_string(kSchemaVersion)) {
    return fail(SQLITE_FORMAT, "store layout " + version.value_or("?") + ", this game reads " +
                                   std::to_string(kSchemaVersion));
  }

  rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('entries') ORDER BY cid", -1,
                          &stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  std::string columns;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) columns += ColumnText(stmt, 0) + ",";
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
  if (columns != "key,type,value,") return fail(SQLITE_FORMAT, "unexpected columns " + columns);

  // The full check, not the quick one: it also finds keys out of order, which a damaged page
  // can leave so that a key reads one value by lookup and another in a listing.
  std::optional<std::string> check = QueryText(db, "PRAGMA integrity_check", rc);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (check != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + check.value_or("no answer"));

  sqlite3_close(db);
  return Check::Valid;
}

bool StoreDatabase::MoveAside(const fs::path& file) {
  std::vector<std::string> suffixes = {""};
  for (const char* s : kCompanions) suffixes.push_back(s);

  std::error_code ec;
  std::string base = file.string() + ".damaged-" + TimeStamp();
  std::string target = base;
  for (int n = 2;; ++n) {
    bool taken = false;
    for (const auto& s : suffixes) taken = taken || fs::exists(target + s, ec);
    if (!taken) break;
    if (n > 1000) {
      LogError("{}: no free name to move {} aside", label_, file.string());
      return false;
    }
    target = base + "-" + std::to_string(n);
  }
  // The database first: if it cannot move, nothing has moved.
  for (const auto& s : suffixes) {
    fs::path from = WithSuffix(file, s);
    if (!fs::exists(from, ec)) continue;
    std::string why;
    if (!PlatformFiles::RenameNoReplace(from, target + s, why)) {
      LogError("{}: cannot move {} aside: {}", label_, from.string(), why);
      return false;
    }
  }
  PlatformFiles::SyncDirectory(file.parent_path());
  movedAside_ = target;
  return true;
}

bool StoreDatabase::CreateFresh(const fs::path& file) {
  std::error_code ec;
  fs::path temp = WithSuffix(file, ".new-" + std::to_string(::getpid()));
  fs::remove(temp, ec);
  for (const char* s : kCompanions) fs::remove(WithSuffix(temp, s), ec);

  // Created by us with user-only access; SQLite gives its -wal and -shm files the same mode.
  int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogError("{}: cannot create {}: {}", label_, temp.string(), std::strerror(errno));
    return false;
  }
  ::close(fd);

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  // The table is made under a rollback journal and WAL is switched on last, so the finished file
  // is complete on its own and its -wal is empty when the connection closes.
  std::string script = std::string("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; BEGIN; ") +
                       kCreateTable + "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                       "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
  char* message = nullptr;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message);
  int journalRc = SQLITE_OK;
  std::optional<std::string> mode;
  if (rc == SQLITE_OK) mode = QueryText(db, "PRAGMA journal_mode=WAL", journalRc);
  std::string error = message ? message : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_free(message);
  int closeRc = sqlite3_close(db);
  if (rc != SQLITE_OK || journalRc != SQLITE_OK || mode != "wal" || closeRc != SQLITE_OK) {
    LogError("{}: cannot build a fresh store in {}: {}", label_, temp.string(),
             rc != SQLITE_OK ? error : "WAL mode refused");
    fs::remove(temp, ec);
    return false;
  }
  for (const char* s : kCompanions) fs::remove(WithSuffix(temp, s), ec);

  std::string why;
  if (!PlatformFiles::RenameNoReplace(temp, file, why)) {
    LogError("{}: cannot put the fresh store at {}: {}", label_, file.string(), why);
    fs::remove(temp, ec);
    return false;
  }
  PlatformFiles::SyncDirectory(file.parent_path());
  return true;
}

bool StoreDatabase::Connect(const fs::path& file) {
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
  std::optional<std::string> mode;
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    // The game holds its store for itself while it runs: reads then take no file locks (about
    // 1 us instead of 4), the WAL index lives in memory, and a second copy of the game cannot
    // interleave its writes with ours (it finds the store busy and runs with defaults).
    rc = sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) mode = QueryText(db_, "PRAGMA journal_mode=WAL", rc);
  }
  // How long what returned lasts:
  // - A kill of the process at any instant (SIGKILL, a crash, the phone ending a background
  //   app) loses no write or transaction that returned: every commit is in the log's file
  //   before it returns, and the log is replayed on the next open.
  // - A crash of the machine or a power cut loses no transaction that committed: Commit syncs
  //   the log before it returns, and that sync carries every write before it too. A write
  //   outside a transaction (a lap's gold) is not synced by itself (synchronous=NORMAL): it is
  //   durable at the next transaction, Checkpoint or Close. The hub stamps its activity time
  //   in a transaction every 60 s, so a power cut costs at most that much lap income. The file
  //   is never left damaged: the log's checksums keep a clean prefix.
  // A sync takes milliseconds on a phone's flash; one per lap on the frame path was most of an
  // idle hour's wall time.
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  // The log is folded back while the game runs, not only at close: after each transaction
  // (Commit) and whenever plain writes grow it past a few pages, and its file is cut back to
  // a small size then, so hours of laps never fill a small disk.
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db_, ("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit)).c_str(),
                      nullptr, nullptr, nullptr);
  }
  if (rc == SQLITE_OK) rc = sqlite3_wal_autocheckpoint(db_, kAutoCheckpointPages);
  readOnly_ = false;
  auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  };
  prepare("SELECT type, value FROM entries WHERE key = ?1", &select_);
  prepare("SELECT 1 FROM entries WHERE key = ?1", &exists_);
  prepare(
      "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
      &upsert_);
  prepare("DELETE FROM entries WHERE key = ?1", &delete_);
  prepare("DELETE FROM entries", &deleteAll_);
  prepare("SELECT key, type, value FROM entries ORDER BY key", &selectAll_);
  if (rc != SQLITE_OK || mode != "wal") {
    LogError(
        "{}: cannot open {}: {}", label_, file.string(),
        rc != SQLITE_OK ? (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)) : "WAL mode refused");
    for (sqlite3_stmt* s : {select_, exists_, upsert_, delete_, deleteAll_, selectAll_}) {
      sqlite3_finalize(s);
    }
    select_ = exists_ = upsert_ = delete_ = deleteAll_ = selectAll_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  MakeUserOnly(file);
  for (const char* s : kCompanions) MakeUserOnly(WithSuffix(file, s));
  return true;
}

bool StoreDatabase::ConnectReadOnly(const fs::path& file) {
  // An intact store the disk will not let us write (full, read-only): opened for reading with
  // the log's index in memory, so nothing needs creating. Writes are refused; the caller keeps
  // them in memory until the store takes them (ReopenWritable).
  int rc = OpenForReadingOnly(file, &db_);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
    if (rc == SQLITE_OK)
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
  };
  prepare("SELECT type, value FROM entries WHERE key = ?1", &select_);
  prepare("SELECT 1 FROM entries WHERE key = ?1", &exists_);
  prepare("SELECT key, type, value FROM entries ORDER BY key", &selectAll_);
  // The first read takes the lock and reads the log now, so a store that cannot be read at
  // all fails here rather than at the first lookup.
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(selectAll_);
    rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
    sqlite3_reset(selectAll_);
  }
  if (rc != SQLITE_OK) {
    LogError("{}: cannot open {} even for reading: {}", label_, file.string(),
             db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    for (sqlite3_stmt* s : {select_, exists_, selectAll_}) sqlite3_finalize(s);
    select_ = exists_ = selectAll_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  readOnly_ = true;
  LogWarning("{}: {} cannot be written (the disk is full or read-only); opened it read-only, "
             "changes wait in memory",
             label_, file.string());
  return true;
}

bool StoreDatabase::ReopenWritable() {
  std::lock_guard lock(mutex_);
  if (!db_ || !readOnly_) return db_ != nullptr;
  // The read-only connection holds the file; it lets go for the writing one, and comes back
  // if the disk still refuses.
  for (sqlite3_stmt* s : {select_, exists_, selectAll_}) sqlite3_finalize(s);
  select_ = exists_ = selectAll_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
  if (Connect(path_)) {
    Log("{}: {} takes writes again", label_, path_.string());
    return true;
  }
  ConnectReadOnly(path_);
  return false;
}

bool StoreDatabase::KeepDamagedLog(const fs::path& file) {
  const fs::path wal = WithSuffix(file, "-wal");
  const uint32_t pageSize = HeaderPageSize(ReadPrefix(file, 100));
  if (pageSize == 0 || !IsOwnWal(wal, pageSize)) return false;
  const LogScan scan = ScanLog(wal, pageSize);
  if (scan.lostCommits == 0) return false;
  // A copy: the good frames before the damage are still to be replayed from the log itself.
  std::error_code ec;
  std::string target = wal.string() + ".damaged-" + TimeStamp();
  for (int n = 2; fs::exists(target, ec) && n < 1000; ++n) {
    target = wal.string() + ".damaged-" + TimeStamp() + "-" + std::to_string(n);
  }
  fs::copy_file(wal, target, fs::copy_options::none, ec);
  if (ec) {
    LogError("{}: cannot keep a copy of the damaged log {}: {}", label_, wal.string(),
             ec.message());
    target.clear();
  } else {
    MakeUserOnly(target);
    PlatformFiles::SyncDirectory(file.parent_path());
  }
  LogWarning("{}: the log {} is damaged after frame {}: the {} later saves in it are lost; the "
             "store goes back to its last whole state{}",
             label_, wal.string(), scan.lastGoodFrame, scan.lostCommits,
             target.empty() ? std::string() : ", the log is kept as " + target);
  damage_.push_back({Damage::Kind::LogLost, target, scan.lostCommits});
  return true;
}

std::vector<StoreDatabase::Damage> StoreDatabase::TakeDamage() {
  std::lock_guard lock(mutex_);
  return std::exchange(damage_, {});
}

void StoreDatabase::Close() {
  std::lock_guard lock(mutex_);
  if (!db_) return;
  if (depth_ > 0) {
    // Closing with a transaction open keeps none of it, as a kill would.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    depth_ = 0;
    doomed_ = false;
  }
  for (sqlite3_stmt* s : {select_, exists_, upsert_, delete_, deleteAll_, selectAll_}) {
    sqlite3_finalize(s);
  }
  select_ = exists_ = upsert_ = delete_ = deleteAll_ = selectAll_ = nullptr;
  // Closing the last connection folds the log into the main file and removes it.
  if (sqlite3_close(db_) != SQLITE_OK) {
    LogError("{}: closing {} failed: {}", label_, path_.string(), sqlite3_errmsg(db_));
  }
  db_ = nullptr;
}

bool StoreDatabase::Step(sqlite3_stmt* stmt, const char* what, const std::string& key) {
  int rc = sqlite3_step(stmt);
  bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  if (!ok) {
    LogError("{}: {} '{}' failed: {}", label_, what, key, sqlite3_errmsg(db_));
  }
  return ok;
}

std::optional<StoreValue> StoreDatabase::DecodeRow(sqlite3_stmt* stmt, int typeColumn,
                                                   int valueColumn, const std::string& key) {
  const std::string typeText = ColumnText(stmt, typeColumn);
  const size_t colon = typeText.find(':');
  const std::string typeName = typeText.substr(0, colon);
  std::optional<StoreValueType> type = StoreValue::TypeFromName(typeName);
  int storage = sqlite3_column_type(stmt, valueColumn);
  std::optional<StoreValue> value;
  if (type) {
    StoreValue v;
    v.type = *type;
    switch (*type) {
      case StoreValueType::Int: {
        int64_t i = sqlite3_column_int64(stmt, valueColumn);
        if (storage == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) {
          v.integer = i;
          value = v;
        }
        break;
      }
      case StoreValueType::Float:
        if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER) {
          v.real = sqlite3_column_double(stmt, valueColumn);
          value = v;
        } else if (storage == SQLITE_TEXT && ColumnText(stmt, valueColumn) == "NaN") {
          v.real = std::nan("");
          value = v;
        }
        break;
      case StoreValueType::String:
        if (storage == SQLITE_TEXT) {
          v.text = ColumnText(stmt, valueColumn);
          value = std::move(v);
        }
        break;
      case StoreValueType::Bool: {
        int64_t i = sqlite3_column_int64(stmt, valueColumn);
        if (storage == SQLITE_INTEGER && (i == 0 || i == 1)) {
          v.integer = i;
          value = v;
        }
        break;
      }
      case StoreValueType::DateTime:
        if (storage == SQLITE_TEXT) {
          if (auto dt = StoreValue::DateTimeFromText(ColumnText(stmt, valueColumn))) {
            v.integer = dt->unixSeconds;
            value = v;
          }
        }
        break;
      case StoreValueType::IntList:
        if (storage == SQLITE_TEXT) {
          if (auto list = StoreValue::IntListFromText(ColumnText(stmt, valueColumn))) {
            v.list = std::move(*list);
            value = std::move(v);
          }
        }
        break;
    }
  }
  if (value && colon != std::string::npos) {
    std::string text;
    switch (value->type) {
      case StoreValueType::Int:
      case StoreValueType::Bool:
        text = IntegerText(value->integer);
        break;
      case StoreValueType::Float:
        text = RealText(value->real);
        break;
      default:
        text = ColumnText(stmt, valueColumn);
        break;
    }
    if (typeText.substr(colon + 1) != EntryChecksum(key, typeName, text)) value.reset();
  }
  if (!value && reportedKeys_.insert(key).second) {
    LogWarning("{}: entry '{}' cannot be read (type '{}', value '{}'); it reads as absent", label_,
               key, ColumnText(stmt, typeColumn), ColumnText(stmt, valueColumn));
  }
  return value;
}

std::optional<StoreValue> StoreDatabase::Read(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!db_) return std::nullopt;
  sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  std::optional<StoreValue> value;
  bool unreadable = false;
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    value = DecodeRow(select_, 0, 1, key);
    unreadable = !value;
  } else if (rc != SQLITE_DONE) {
    LogError("{}: reading '{}' failed: {}", label_, key, sqlite3_errmsg(db_));
  }
  sqlite3_reset(select_);
  if (unreadable) SetAsideLocked(key, "its value does not read as its type");
  return value;
}

bool StoreDatabase::Exists(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  sqlite3_bind_text(exists_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  int rc = sqlite3_step(exists_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
    LogError("{}: looking up '{}' failed: {}", label_, key, sqlite3_errmsg(db_));
  }
  sqlite3_reset(exists_);
  return rc == SQLITE_ROW;
}

bool StoreDatabase::Write(const std::string& key, const StoreValue& value) {
  std::lock_guard lock(mutex_);
  if (!db_ || readOnly_) return false;
  const std::string_view typeName = StoreValue::TypeName(value.type);
  std::string text;
  switch (value.type) {
    case StoreValueType::Int:
    case StoreValueType::Bool:
      text = IntegerText(value.integer);
      break;
    case StoreValueType::Float:
      text = RealText(value.real);
      break;
    case StoreValueType::String:
      text = value.text;
      break;
    case StoreValueType::DateTime:
      text = StoreValue::DateTimeToText(DateTime{value.integer});
      break;
    case StoreValueType::IntList:
      text = StoreValue::IntListToText(value.list);
      break;
  }
  const std::string typeColumn = std::string(typeName) + ":" + EntryChecksum(key, typeName, text);
  text.clear();
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert_, 2, typeColumn.data(), static_cast<int>(typeColumn.size()),
                    SQLITE_STATIC);
  switch (value.type) {
    case StoreValueType::Int:
    case StoreValueType::Bool:
      sqlite3_bind_int64(upsert_, 3, value.integer);
      break;
    case StoreValueType::Float:
      // SQLite turns a NaN into NULL; keep it as text instead.
      if (std::isnan(value.real)) {
        text = "NaN";
      } else {
        sqlite3_bind_double(upsert_, 3, value.real);
      }
      break;
    case StoreValueType::String:
      sqlite3_bind_text(upsert_, 3, value.text.data(), static_cast<int>(value.text.size()),
                        SQLITE_STATIC);
      break;
    case StoreValueType::DateTime:
      text = StoreValue::DateTimeToText(DateTime{value.integer});
      break;
    case StoreValueType::IntList:
      text = StoreValue::IntListToText(value.list);
      break;
  }
  if (!text.empty()) {
    sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
  bool ok = Step(upsert_, "writing", key);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  if (ok) reportedKeys_.erase(key);
  if (!ok && depth_ > 0) doomed_ = true;
  if (ok && depth_ == 0) unsynced_ = true;
  return ok;
}

bool StoreDatabase::Delete(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!db_ || readOnly_) return false;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  bool ok = Step(delete_, "deleting", key);
  sqlite3_reset(delete_);
  if (!ok && depth_ > 0) doomed_ = true;
  if (ok && depth_ == 0) unsynced_ = true;
  return ok;
}

bool StoreDatabase::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!db_ || readOnly_) return false;
  bool ok = Step(deleteAll_, "deleting", "every key");
  sqlite3_reset(deleteAll_);
  if (ok && depth_ == 0) unsynced_ = true;
  return ok;
}

std::vector<std::pair<std::string, StoreValue>> StoreDatabase::ReadAll() {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<std::string, StoreValue>> entries;
  if (!db_) return entries;
  int rc;
  std::vector<std::string> unreadable;
  while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
    // The storage kind first: reading the text converts the value.
    const bool textKey = sqlite3_column_type(selectAll_, 0) == SQLITE_TEXT;
    std::string key = ColumnText(selectAll_, 0);
    if (!textKey) {
      // A key damaged into another kind of value: no lookup by name reaches it, so it is not
      // an entry of the store.
      if (reportedKeys_.insert(key).second) {
        LogWarning("{}: an entry's key '{}' is not text; it is left as it is and not read", label_,
                   key);
      }
      continue;
    }
    if (auto value = DecodeRow(selectAll_, 1, 2, key)) {
      entries.emplace_back(key, std::move(*value));
    } else {
      unreadable.push_back(key);
    }
  }
  if (rc != SQLITE_DONE) LogError("{}: listing entries failed: {}", label_, sqlite3_errmsg(db_));
  sqlite3_reset(selectAll_);
  for (const auto& key : unreadable) SetAsideLocked(key, "its value does not read as its type");
  return entries;
}

bool StoreDatabase::SetAside(const std::string& key, const std::string& reason) {
  std::lock_guard lock(mutex_);
  return SetAsideLocked(key, reason);
}

bool StoreDatabase::SetAsideLocked(const std::string& key, const std::string& reason) {
  if (!db_ || readOnly_) return false;
  // A savepoint nests inside a transaction the caller may have open, and is one change alone.
  const std::string at = TimeStamp();
  sqlite3_stmt* copy = nullptr;
  sqlite3_stmt* remove = nullptr;
  bool ok = sqlite3_exec(db_,
                         "SAVEPOINT set_aside; CREATE TABLE IF NOT EXISTS set_aside(key TEXT NOT "
                         "NULL, type TEXT, value, reason TEXT NOT NULL, at TEXT NOT NULL)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db_,
                                "INSERT INTO set_aside(key, type, value, reason, at) SELECT key, "
                                "type, value, ?2, ?3 FROM entries WHERE key = ?1",
                                -1, &copy, nullptr) == SQLITE_OK;
  ok = ok && sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &remove, nullptr) ==
                SQLITE_OK;
  if (ok) {
    sqlite3_bind_text(copy, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(copy, 2, reason.data(), static_cast<int>(reason.size()), SQLITE_STATIC);
    sqlite3_bind_text(copy, 3, at.data(), static_cast<int>(at.size()), SQLITE_STATIC);
    sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    ok = sqlite3_step(copy) == SQLITE_DONE && sqlite3_step(remove) == SQLITE_DONE;
  }
  sqlite3_finalize(copy);
  sqlite3_finalize(remove);
  if (ok) ok = sqlite3_exec(db_, "RELEASE set_aside", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    LogError("{}: cannot set '{}' aside in {}: {}", label_, key, path_.string(),
             sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK TO set_aside; RELEASE set_aside", nullptr, nullptr, nullptr);
    return false;
  }
  reportedKeys_.erase(key);
  if (depth_ == 0) unsynced_ = true;
  LogWarning("{}: set '{}' aside ({}); kept in the table set_aside of {}, the rest is as it was",
             label_, key, reason, path_.string());
  return true;
}

bool StoreDatabase::Begin() {
  std::lock_guard lock(mutex_);
  if (!db_ || readOnly_) return false;
  if (depth_ > 0) {
    ++depth_;
    return true;
  }
  // IMMEDIATE takes the write lock now, so a write inside can never fail for want of it.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError("{}: cannot start a transaction on {}: {}", label_, path_.string(),
             sqlite3_errmsg(db_));
    return false;
  }
  depth_ = 1;
  doomed_ = false;
  changesAtBegin_ = sqlite3_total_changes64(db_);
  return true;
}

bool StoreDatabase::SyncLogLocked() {
  // The log's own file, through SQLite's VFS: syncing it makes every frame in it durable, the
  // commit just written and every plain write before it.
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log ||
      !log->pMethods) {
    // No log open: nothing was written since the last checkpoint.
    unsynced_ = false;
    return true;
  }
  const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
  if (rc != SQLITE_OK) {
    LogError("{}: syncing the log of {} failed: {}", label_, path_.string(), sqlite3_errstr(rc));
    return false;
  }
  unsynced_ = false;
  PlatformFiles::Persist(path_.parent_path());
  return true;
}

bool StoreDatabase::CheckpointLocked() {
  // A checkpoint syncs the log before it copies pages into the main file, and the main file
  // after.
  int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    LogWarning("{}: checkpoint of {} failed: {}", label_, path_.string(), sqlite3_errmsg(db_));
    return false;
  }
  unsynced_ = false;
  PlatformFiles::Persist(path_.parent_path());
  return true;
}

bool StoreDatabase::Commit() {
  std::lock_guard lock(mutex_);
  if (!db_ || depth_ == 0) return false;
  if (--depth_ > 0) return !doomed_;
  if (doomed_) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    doomed_ = false;
    return false;
  }
  const bool wrote = sqlite3_total_changes64(db_) != changesAtBegin_;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    LogError("{}: committing to {} failed: {}", label_, path_.string(), sqlite3_errmsg(db_));
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  }
  // In the file now; durable once the log is synced. A commit that changed nothing syncs the
  // plain writes before it all the same.
  if (!wrote && !unsynced_) return true;
  if (!SyncLogLocked()) return false;
  // A purchase-like change is durable now; folding the log back keeps it small. A checkpoint
  // that cannot run (the disk) loses nothing: the log still holds the change.
  if (wrote) CheckpointLocked();
  return true;
}

void StoreDatabase::Rollback() {
  std::lock_guard lock(mutex_);
  if (!db_ || depth_ == 0) return;
  doomed_ = true;
  if (--depth_ > 0) return;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  doomed_ = false;
}

bool StoreDatabase::Checkpoint() {
  std::lock_guard lock(mutex_);
  if (!db_ || readOnly_) return false;
  return CheckpointLocked();
}

}  // namespace engine
