#pragma once
// Opening the player's files safely: whatever stands at a data file's name (a folder, a FIFO, a
// device, a dangling link) is found out without blocking, and only a regular file is read or
// written. Files and folders the game makes in its data folder are user-only whatever the
// umask. Each piece is small and free-standing so the platform layer can carry it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class FileKind { Missing, Regular, Other };

// What stands at `path`, following links: Missing also for a dangling link; Other for a
// folder, a FIFO, a socket or a device. `why` (optional) names an Other or an error.
FileKind KindOfFile(const std::filesystem::path& path, std::string* why = nullptr);

// A descriptor open for reading, or -1 (with `why`) when `path` is missing, not a regular file,
// or cannot be opened. Never blocks: a FIFO is opened non-blocking, found out, and closed.
int OpenRegularForReading(const std::filesystem::path& path, std::string* why = nullptr);

// A descriptor open for appending, the file made user-only (0600) if it is new; -1 (with
// `why`) when something other than a regular file stands there. Never blocks.
int OpenRegularForAppending(const std::filesystem::path& path, std::string* why = nullptr);

// Up to n bytes from the start of a regular file; nullopt for anything else.
std::optional<std::string> ReadRegularPrefix(const std::filesystem::path& path, size_t n);

// Takes group and other access off a file or folder (keeps the owner's bits).
void MakeUserOnly(const std::filesystem::path& path);

// Makes the folder (and missing parents) with user-only access, or tightens an existing one;
// false (with `why`) when it cannot be made or something else stands there.
bool MakeUserOnlyFolder(const std::filesystem::path& dir, std::string* why = nullptr);

}  // namespace engine
