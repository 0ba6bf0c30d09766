#include "engine/core/file_safety.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

const char* KindWord(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

void Say(std::string* why, std::string text) {
  if (why) *why = std::move(text);
}

// Opens non-blocking (a FIFO without a writer would hold the caller for ever), then checks
// what was opened and goes back to blocking reads and writes for a regular file.
int OpenChecked(const fs::path& path, int flags, mode_t mode, std::string* why) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) {
    Say(why, std::strerror(errno));
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    Say(why, ::fstat(fd, &st) != 0 ? std::string(std::strerror(errno)) : KindWord(st.st_mode));
    ::close(fd);
    return -1;
  }
  const int fl = ::fcntl(fd, F_GETFL);
  if (fl >= 0) ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace

FileKind KindOfFile(const fs::path& path, std::string* why) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileKind::Missing;
    Say(why, std::strerror(errno));
    return FileKind::Other;
  }
  if (S_ISREG(st.st_mode)) return FileKind::Regular;
  Say(why, KindWord(st.st_mode));
  return FileKind::Other;
}

int OpenRegularForReading(const fs::path& path, std::string* why) {
  return OpenChecked(path, O_RDONLY, 0, why);
}

int OpenRegularForAppending(const fs::path& path, std::string* why) {
  // A FIFO without a reader refuses a non-blocking writer (ENXIO); one with a reader is found
  // out by the check.
  const int fd = OpenChecked(path, O_WRONLY | O_APPEND | O_CREAT, 0600, why);
  if (fd >= 0) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & 077) != 0) ::fchmod(fd, st.st_mode & 0700);
  }
  return fd;
}

std::optional<std::string> ReadRegularPrefix(const fs::path& path, size_t n) {
  const int fd = OpenRegularForReading(path);
  if (fd < 0) return std::nullopt;
  std::string bytes(n, '\0');
  size_t got = 0;
  while (got < n) {
    const ssize_t r = ::read(fd, bytes.data() + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  bytes.resize(got);
  return bytes;
}

void MakeUserOnly(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
    ::chmod(path.c_str(), st.st_mode & 07700);
  }
}

bool MakeUserOnlyFolder(const fs::path& dir, std::string* why) {
  std::error_code ec;
  if (KindOfFile(dir) == FileKind::Missing) {
    // Made, then closed to others below (the umask is the whole process's: it is left alone).
    fs::create_directories(dir, ec);
    if (ec) {
      Say(why, ec.message());
      return false;
    }
  }
  if (!fs::is_directory(dir, ec)) {
    Say(why, "it is not a folder");
    return false;
  }
  MakeUserOnly(dir);
  return true;
}

}  // namespace engine
