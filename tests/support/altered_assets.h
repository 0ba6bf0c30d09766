#pragma once
// A copy of the shipped asset folder with one file replaced or removed, and the game pointed at
// it (ROVANTA_ASSETS) for the life of the object: how a test feeds a mini-game a missing or
// damaged level file without touching the real one.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/resources/assets.h"

namespace testsupport {

class AlteredAssets {
 public:
  // `file` is a path under the asset folder ("levels/match3d.json"); nothing in `contents`
  // removes it.
  AlteredAssets(const std::filesystem::path& folder, const std::string& file,
                const std::optional<std::string>& contents)
      : root_(folder / "assets") {
    const std::filesystem::path shipped = engine::AssetRoot();
    std::filesystem::copy(shipped, root_, std::filesystem::copy_options::recursive);
    std::filesystem::remove(root_ / file);
    if (contents) std::ofstream(root_ / file) << *contents;
    ::setenv("ROVANTA_ASSETS", root_.c_str(), 1);
  }
  ~AlteredAssets() { ::unsetenv("ROVANTA_ASSETS"); }
  AlteredAssets(const AlteredAssets&) = delete;
  AlteredAssets& operator=(const AlteredAssets&) = delete;

  // The shipped version of `file`, to change and write back.
  static std::string Shipped(const std::string& file) {
    std::ifstream in(engine::AssetPath(file));
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path root_;
};

// Runs `body` with `file` replaced by `contents` in a fresh copy of the assets under the temporary
// folder `name`, which is gone afterwards; gives what `body` gave.
template <typename Body>
auto WithAlteredFile(const std::string& name, const std::string& file,
                     const std::string& contents, Body&& body) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  auto result = [&] {
    AlteredAssets assets(folder, file, contents);
    return body();
  }();
  std::filesystem::remove_all(folder);
  return result;
}

}  // namespace testsupport
