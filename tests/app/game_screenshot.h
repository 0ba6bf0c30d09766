#pragma once
// Runs the real game offscreen to take one screenshot and reads the PNG back, for the tests
// that check what a player sees.

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/gl_test_context.h"

namespace apptest {

// The size of the game's screenshots: its default window.
inline constexpr int kW = 540, kH = 960;

// `rovanta --screenshot png --at at --data-dir dataDir extraArgs`, its output kept in
// png + ".log". The image is empty (and a failure recorded) when the game or the file fails.
inline rendertest::Image GameScreenshot(const std::filesystem::path& png, double at,
                                        const std::filesystem::path& dataDir,
                                        const std::string& extraArgs = "") {
  const std::filesystem::path exe = ROVANTA_BINARY;
  EXPECT_TRUE(std::filesystem::exists(exe)) << "build the game first: " << exe;
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + exe.string() +
                          "' --screenshot '" + png.string() + "' --at " + std::to_string(at) +
                          " --data-dir '" + dataDir.string() + "' " + extraArgs + " > '" +
                          png.string() + ".log' 2>&1";
  rendertest::Image img;
  if (std::system(cmd.c_str()) != 0) {
    ADD_FAILURE() << cmd;
    return img;
  }
  int channels = 0;
  unsigned char* data = stbi_load(png.string().c_str(), &img.width, &img.height, &channels, 4);
  if (!data) {
    ADD_FAILURE() << "no picture at " << png;
    return img;
  }
  img.rgba.assign(data, data + static_cast<size_t>(img.width) * img.height * 4);
  stbi_image_free(data);
  return img;
}

// Where a test keeps its picture: ROVANTA_SCREENSHOT_DIR when set, else `scratch`.
inline std::filesystem::path ShotPath(const std::filesystem::path& scratch, const std::string& name) {
  const char* keep = std::getenv("ROVANTA_SCREENSHOT_DIR");
  return (keep ? std::filesystem::path(keep) : scratch) / name;
}

}  // namespace apptest
