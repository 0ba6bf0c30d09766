#pragma once
// The file and process calls that differ between the desktop/phone build and the browser build,
// behind one interface: the stores and the app call these, never the system directly.
//
// Native: POSIX calls (renameat2, fsync of the folder, flock) and SDL's user data folder.
// Browser: the data folder is emscripten's in-memory file system mounted over IndexedDB
// ("/save"): a write is durable once its copy reaches IndexedDB, which Persist() starts.

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class PlatformFiles {
 public:
  // Renames `from` to `to`, never replacing an existing `to`; on failure `why` says why.
  static bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::string& why);
  // Makes the folder's entries (a rename, a new file) durable.
  static void SyncDirectory(const std::filesystem::path& dir);
  // A store under `dir` has committed and synced a transaction. Native: nothing more to do.
  // Browser: starts writing the folder's copy to IndexedDB (one write at a time; a commit made
  // meanwhile is written by a second one).
  static void Persist(const std::filesystem::path& dir);
  // The user's data folder for the saves; empty (and logged) if the system gives none.
  static std::filesystem::path PrefPath();

  // An exclusive hold on a data folder, for as long as the object lives: a second copy of the
  // game on the same folder is refused. Null (with `why`) if another copy holds it; a folder
  // that cannot hold a lock file (read-only, say) gives a hold that guards nothing.
  class Lock {
   public:
    virtual ~Lock() = default;
  };
  static std::unique_ptr<Lock> LockFolder(const std::filesystem::path& dir, std::string& why);
};

}  // namespace engine
