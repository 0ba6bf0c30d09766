#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"
#include "engine/platform/os/platform_files.h"

// The page's side (web/rovanta_library.js).
extern "C" {
void rovanta_persist_save();
int rovanta_owns_save();
}

namespace engine {
namespace fs = std::filesystem;

bool PlatformFiles::RenameNoReplace(const fs::path& from, const fs::path& to, std::string& why) {
  // One thread, one process over the in-memory file system: nothing can come between the
  // check and the rename.
  std::error_code ec;
  if (fs::symlink_status(to, ec).type() != fs::file_type::not_found) {
    why = std::strerror(EEXIST);
    return false;
  }
  if (std::rename(from.c_str(), to.c_str()) != 0) {
    why = std::strerror(errno);
    return false;
  }
  return true;
}

// A folder's entries live in memory until the IndexedDB copy is written.
void PlatformFiles::SyncDirectory(const fs::path& dir) { Persist(dir); }

void PlatformFiles::Persist(const fs::path&) { rovanta_persist_save(); }

fs::path PlatformFiles::PrefPath() { return "/save"; }

namespace {
class PageLock final : public PlatformFiles::Lock {};
}  // namespace

// The page takes the browser's lock for the save before the game starts (one tab at a time);
// the game only asks whether it has it.
std::unique_ptr<PlatformFiles::Lock> PlatformFiles::LockFolder(const fs::path&, std::string& why) {
  if (rovanta_owns_save()) return std::make_unique<PageLock>();
  why = "the game is open in another tab";
  return nullptr;
}

}  // namespace engine
#endif
