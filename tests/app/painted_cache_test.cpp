// The painted sprites and the font's glyphs kept in the data folder: a launch that reads them
// shows the same picture as one that painted them, and a damaged or foreign file there is
// painted over, never shown.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_screenshot.h"

namespace {

namespace fs = std::filesystem;

TEST(PaintedCacheGame, ReadBackDamagedOrForeignTheHubLooksTheSame) {
  const fs::path dir = fs::path(::testing::TempDir()) / "painted-cache-game";
  fs::remove_all(dir);
  const fs::path data = dir / "data", cache = data / "painted-cache";
  fs::create_directories(data);
  int shot = 0;
  auto hub = [&] {
    return apptest::GameScreenshot(apptest::ShotPath(dir, "painted_" + std::to_string(shot++) + ".png"), 1.0, data,
                                   "--scene 0 --seed 1");
  };
  const rendertest::Image painted = hub();
  ASSERT_FALSE(painted.rgba.empty());
  for (const char* name : {"sprites.bin", "font-atlas.bin"}) {
    struct stat st {};
    ASSERT_EQ(stat((cache / name).c_str(), &st), 0) << name << " was not kept";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << name << " is readable by others";
  }
  const auto sizeOf = [&](const char* name) { return fs::file_size(cache / name); };
  const uintmax_t spritesSize = sizeOf("sprites.bin"), atlasSize = sizeOf("font-atlas.bin");
  EXPECT_EQ(hub().rgba, painted.rgba) << "drawn from the cache, the hub looks different";

  // One flipped byte deep in each file, a file cut short, and a folder where a file belongs.
  struct Damage {
    const char* what;
    void (*apply)(const fs::path& file);
  };
  const Damage damages[] = {
      {"a flipped byte",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         io.seekg(static_cast<std::streamoff>(fs::file_size(f) / 2));
         const char c = static_cast<char>(io.get());
         io.seekp(static_cast<std::streamoff>(fs::file_size(f) / 2));
         io.put(static_cast<char>(c ^ 0x5A));
       }},
      {"a short file", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 100); }},
      {"a folder in its place",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       }},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    for (const char* name : {"sprites.bin", "font-atlas.bin"}) d.apply(cache / name);
    EXPECT_EQ(hub().rgba, painted.rgba);
    if (fs::is_directory(cache / "sprites.bin")) {
      for (const char* name : {"sprites.bin", "font-atlas.bin"}) fs::remove_all(cache / name);
      hub();
    }
    // Painted over: whole again.
    EXPECT_EQ(sizeOf("sprites.bin"), spritesSize);
    EXPECT_EQ(sizeOf("font-atlas.bin"), atlasSize);
  }
  // Deleting the folder is safe: the next launch paints and keeps again.
  fs::remove_all(cache);
  EXPECT_EQ(hub().rgba, painted.rgba);
  EXPECT_TRUE(fs::exists(cache / "sprites.bin"));
}

}  // namespace
