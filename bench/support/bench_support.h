#pragma once
// What the in-process benchmarks share: a data folder of their own for the stores, and the
// calling thread's CPU time, so that a busy machine taking the core away does not count as the
// work's cost.

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace benchsupport {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A fresh folder under the system's temporary folder, removed with the object.
class TempDataDir {
 public:
  TempDataDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rovanta-bench-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempDataDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace benchsupport
