// One copy of the game at a time owns a data folder: a second one, started while the first
// holds it, plays with the defaults and writes nothing to the first one's save.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/platform/os/platform_files.h"

namespace fs = std::filesystem;

namespace {

// Runs the game headless for a few frames on `data`; returns its exit status and log.
int RunGame(const fs::path& data, std::string& output) {
  const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                              ROVANTA_BINARY + "' --headless --frames 3 --data-dir '" +
                              data.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), pipe)) output += buf.data();
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DataFolderLock, OneHolderAtATimeAndASecondGameWritesNothing) {
  const fs::path data = fs::path(::testing::TempDir()) / "folder-lock";
  fs::remove_all(data);
  fs::create_directories(data);
  std::string why;
  auto held = engine::PlatformFiles::LockFolder(data, why);
  ASSERT_NE(held, nullptr) << why;
  EXPECT_EQ(engine::PlatformFiles::LockFolder(data, why), nullptr) << "a folder held twice";
  EXPECT_THAT(why, ::testing::HasSubstr("open elsewhere"));

  std::string output;
  EXPECT_EQ(RunGame(data, output), 0) << output;
  EXPECT_THAT(output, ::testing::HasSubstr("nothing is saved")) << output;
  EXPECT_FALSE(fs::exists(data / "save.db")) << "the second copy wrote a save";
  EXPECT_FALSE(fs::exists(data / "prefs.db"));

  held.reset();  // the first copy ends: the folder is free again
  output.clear();
  EXPECT_EQ(RunGame(data, output), 0) << output;
  EXPECT_TRUE(fs::exists(data / "save.db")) << output;
  EXPECT_NE(engine::PlatformFiles::LockFolder(data, why), nullptr) << why;
}

}  // namespace
