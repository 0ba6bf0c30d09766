#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/platform/os/platform_files.h"

namespace engine {
namespace fs = std::filesystem;

bool PlatformFiles::RenameNoReplace(const fs::path& from, const fs::path& to, std::string& why) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // A file system without RENAME_NOREPLACE: a hard link fails the same way on an existing name.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return true;
    }
  }
  why = std::strerror(errno);
  return false;
}

void PlatformFiles::SyncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

void PlatformFiles::Persist(const fs::path&) {}

fs::path PlatformFiles::PrefPath() {
  char* path = SDL_GetPrefPath("Rovanta", "Rovanta");
  if (!path) {
    LogError("stores: SDL gives no user data folder: {}", SDL_GetError());
    return {};
  }
  fs::path dir(path);
  SDL_free(path);
  return dir;
}

namespace {

class FileLock final : public PlatformFiles::Lock {
 public:
  explicit FileLock(int fd) : fd_(fd) {}
  ~FileLock() override {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<PlatformFiles::Lock> PlatformFiles::LockFolder(const fs::path& dir, std::string& why) {
  const fs::path file = dir / "rovanta.lock";
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // A folder the lock cannot be made in (read-only, full, not a folder) is left to the
    // stores, which say what they can do with it; no other copy can be seen there anyway.
    return std::make_unique<FileLock>(-1);
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    why = errno == EWOULDBLOCK ? "the game is open elsewhere on this folder" : std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FileLock>(fd);
}

}  // namespace engine
#endif
