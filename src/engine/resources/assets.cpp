/*
 * Picks the asset folder from up to three candidates and joins relative paths to it. AssetPath
 * goes through AssetRoot, which gathers the candidates anew on each call, lets FindAssetRoot
 * choose and passes the answer to Announce for the log.
 */
#include "engine/resources/assets.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  // The error_code overload turns a failed lookup into false instead of an exception.
  return !p.empty() && fs::is_directory(p, ec);
}

// Says once per distinct answer where the assets come from.
void Announce(const fs::path& root) {
  static std::mutex mutex;
  static fs::path announced;
  std::lock_guard lock(mutex);
  // Only the last answer is remembered, so roots A, B, A in turn log three lines.
  if (announced == root) return;
  announced = root;
  Log("assets: {}", root.string());
}

}  // namespace

fs::path FindAssetRoot(const fs::path& fromEnvironment, const fs::path& executableDir,
                       const fs::path& sourceTree) {
  if (!fromEnvironment.empty()) {
    if (IsFolder(fromEnvironment)) return fromEnvironment;
    LogWarning("assets: ROVANTA_ASSETS={} is not a folder; looking elsewhere",
               fromEnvironment.string());
  }
  if (!executableDir.empty() && IsFolder(executableDir / "assets")) return executableDir / "assets";
  if (!IsFolder(sourceTree)) {
    LogError("assets: no asset folder found (tried ROVANTA_ASSETS, {}, {})",
             (executableDir / "assets").string(), sourceTree.string());
  }
  // May answer a folder that does not exist, so the caller still has a path to name when loading
  // fails.
  return sourceTree.empty() ? executableDir / "assets" : sourceTree;
}

fs::path AssetRoot() {
  const char* env = std::getenv("ROVANTA_ASSETS");
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
#ifdef ROVANTA_SOURCE_ASSETS
  const fs::path source(ROVANTA_SOURCE_ASSETS);
#else
  const fs::path source;
#endif
  fs::path root =
      FindAssetRoot(env ? fs::path(env) : fs::path(), ec ? fs::path() : exe.parent_path(), source);
  Announce(root);
  return root;
}

fs::path AssetPath(std::string_view relative) { return AssetRoot() / fs::path(relative); }

}  // namespace engine
