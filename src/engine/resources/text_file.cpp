#include "engine/resources/text_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, size_t maxBytes,
                                        std::string* error) {
  auto fail = [&](std::string why) -> std::optional<std::string> {
    if (error) *error = fmt::format("{}: {}", path.string(), why);
    return std::nullopt;
  };
  if (path.empty()) return fail("no file named");
  // Opened without blocking, so a FIFO with no writer cannot hang the open; the checks below
  // run on what was opened, not on a name that might change in between.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fail(fmt::format("cannot be read ({})", std::strerror(errno)));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int e = errno;
    ::close(fd);
    return fail(fmt::format("cannot be read ({})", std::strerror(e)));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file");
  }
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(fmt::format("is {} bytes, more than the {} this file may have",
                            static_cast<uintmax_t>(st.st_size), maxBytes));
  }
  std::string text(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  for (;;) {
    // One byte beyond the limit tells a file that grew while it was read.
    if (text.size() < maxBytes + 1 && got == text.size()) text.resize(std::min(maxBytes + 1, got + 4096));
    if (got == text.size()) break;
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int e = errno;
      ::close(fd);
      return fail(fmt::format("reading failed ({})", std::strerror(e)));
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) return fail(fmt::format("is more than the {} bytes this file may have", maxBytes));
  text.resize(got);
  return text;
}

}  // namespace engine
