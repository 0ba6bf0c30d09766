/*
 * Checks how the asset folder is chosen, first from explicit candidate paths on a real disk
 * layout, then through the process environment. Guard objects delete the temporary folder and put
 * the variable back on scope exit, even when a test returns early. The environment belongs to the
 * whole process, so these guards must nest and not overlap across threads.
 */
#include "engine/resources/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace engine {
namespace {

namespace fs = std::filesystem;

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "rovanta-assets-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer; if it fails,
    // path_ stays empty.
    if (char* made = mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing a filesystem error out of the
    // destructor.
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Sets or clears ROVANTA_ASSETS for one test, then restores it.
class ScopedAssetsVariable {
 public:
  explicit ScopedAssetsVariable(const char* value) {
    // Copied into a string because a later setenv or unsetenv may invalidate getenv's pointer.
    if (const char* old = std::getenv("ROVANTA_ASSETS")) old_ = old;
    if (value) {
      setenv("ROVANTA_ASSETS", value, 1);
    } else {
      unsetenv("ROVANTA_ASSETS");
    }
  }
  ~ScopedAssetsVariable() {
    if (old_) {
      setenv("ROVANTA_ASSETS", old_->c_str(), 1);
    } else {
      unsetenv("ROVANTA_ASSETS");
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(Assets, TheFirstCandidateThatIsAFolderWins) {
  TempFolder t;
  const fs::path tester = t.path() / "tester", bin = t.path() / "bin", source = t.path() / "src";
  fs::create_directories(tester);
  fs::create_directories(bin / "assets");
  fs::create_directories(source);

  EXPECT_EQ(FindAssetRoot(tester, bin, source), tester);
  EXPECT_EQ(FindAssetRoot("", bin, source), bin / "assets");
  EXPECT_EQ(FindAssetRoot(t.path() / "typo", bin, source), bin / "assets");
  // fs::remove deletes a directory only when it is empty, as this one is.
  fs::remove(bin / "assets");
  EXPECT_EQ(FindAssetRoot("", bin, source), source);
  // Nothing there at all: the source tree's path, so loads fail naming real paths.
  fs::remove(source);
  EXPECT_EQ(FindAssetRoot("", bin, source), source);
}

TEST(Assets, AssetRootFollowsTheEnvironmentThenTheBuild) {
  TempFolder t;
  {
    ScopedAssetsVariable set(t.path().c_str());
    EXPECT_EQ(AssetRoot(), t.path());
    EXPECT_EQ(AssetPath("tables/table_car_Sheet.csv"), t.path() / "tables" / "table_car_Sheet.csv");
  }
  ScopedAssetsVariable unset(nullptr);
  // Test programs have no assets folder beside them.
  EXPECT_EQ(AssetRoot(), fs::path(ROVANTA_SOURCE_ASSETS));
}

}  // namespace
}  // namespace engine
