#pragma once
// Helpers for the store tests: a temporary data folder, captured log lines, raw file access.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/stores.h"

namespace engine::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rovanta-store-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A file-size limit stands in for a full disk (0: not a byte more); lifted when the object goes.
class FullDisk {
 public:
  explicit FullDisk(rlim_t room) {
    getrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit full = old_;
    full.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &full);
  }
  ~FullDisk() { Lift(); }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  void Lift() { setrlimit(RLIMIT_FSIZE, &old_); }

 private:
  struct rlimit old_ {};
};

// Collects log lines for the life of the object.
class LogCapture {
 public:
  LogCapture() {
    SetLogSink([this](LogLevel level, std::string_view line) {
      lines.emplace_back(line);
      if (level != LogLevel::Info) problems.emplace_back(line);
    });
  }
  ~LogCapture() { SetLogSink(nullptr); }
  bool AnyProblemContains(const std::string& text) const {
    for (const auto& l : problems) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
  std::vector<std::string> problems;  // warnings and errors
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline unsigned FileMode(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return 0;
  return st.st_mode & 0777;
}

// Files in the folder whose name contains `part`.
inline std::vector<std::filesystem::path> FilesContaining(const std::filesystem::path& dir,
                                                          const std::string& part) {
  std::vector<std::filesystem::path> found;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().filename().string().find(part) != std::string::npos) found.push_back(e.path());
  }
  return found;
}

// A second, independent connection to a store file, as another tool would open it.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file) {
    // No busy wait: a store held by the game answers at once with an error.
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawDatabase() { sqlite3_close(db_); }
  bool Exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // The first column of the first row, as text; "<none>" when there is no row.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
      int rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        result = t ? reinterpret_cast<const char*>(t) : "<null>";
      } else if (rc == SQLITE_DONE) {
        result = "<none>";
      }
    }
    sqlite3_finalize(stmt);
    return result;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Each test gets both stores open in a fresh data folder.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Stores::Open(dir.path())); }
  void TearDown() override { Stores::Close(); }
  void Reopen() {
    Stores::Close();
    ASSERT_TRUE(Stores::Open(dir.path()));
  }
  TempDir dir;
};

}  // namespace engine::testing
