#pragma once
// Reads a whole data file into memory with a size limit, from regular files only: a FIFO, a
// device such as /dev/zero or a folder would hang or exhaust the game, so it is refused by name.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The file's bytes; nullopt with the reason in *error (naming the file and the limit) when it is
// not a regular file, cannot be read, or is larger than maxBytes.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, size_t maxBytes,
                                        std::string* error);

}  // namespace engine
