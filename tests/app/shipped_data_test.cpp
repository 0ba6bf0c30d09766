// Broken shipped data stops the start: the real game, given a copy of its assets with one fault,
// fails with a message that names the file and the place, and leaves the save as it was. A
// window shows the message on a short error screen.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Binary mode keeps every byte as stored, which the comparison of save.db before and after a run
// depends on. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is flushed and closed at the end of the statement, so the text is on disk
// before the game is started on it.
void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Replaces the first match of `pattern` in an asset file.
void Edit(const fs::path& file, const std::string& pattern, const std::string& with) {
  const std::string text = ReadAll(file);
  // The replacement is a regex format string, so a `$` in it would have a special meaning.
  const std::string edited =
      std::regex_replace(text, std::regex(pattern), with, std::regex_constants::format_first_only);
  // Guards against a pattern that matches nothing, which would start the game on intact data. The
  // assertion returns from this function only; the test that loops over the faults checks for the
  // fatal failure itself.
  ASSERT_NE(edited, text) << "nothing to edit in " << file;
  WriteText(file, edited);
}

// Multiplies each coordinate of each path point by `factor`. Factor 0 moves every point to the
// origin, which makes a path of length 0.
void ScaleTrack(const fs::path& assets, double factor) {
  const fs::path file = assets / "levels/hub_track.json";
  nlohmann::json track = nlohmann::json::parse(ReadAll(file));
  for (auto& path : track["paths"]) {
    for (auto& point : path["points"]) {
      for (auto& c : point) c = c.get<double>() * factor;
    }
  }
  WriteText(file, track.dump());
}

// The status stays -1 when the command could not be started or did not exit normally, so it can't
// be mistaken for an exit code.
struct GameRun {
  int status = -1;
  std::string output;
};

GameRun RunGame(const fs::path& assets, const fs::path& data, const std::string& args) {
  // Runs without a display or sound device. `timeout` ends a hanging game after 60 seconds with a
  // status of its own, so a hang fails the status check instead of blocking the suite. Stderr is
  // merged into the pipe, because the tests look for the message in one output.
  const std::string command = "ROVANTA_ASSETS='" + assets.string() +
                              "' SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 '" +
                              ROVANTA_BINARY + "' --data-dir '" + data.string() + "' " + args +
                              " 2>&1";
  GameRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  // The pipe is read to its end before pclose, so the game is never cut off while it still writes.
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// `make` damages the copied assets folder it is given. `said` must follow directly after "the
// game's data is broken: " in the output.
struct Fault {
  const char* name;
  std::function<void(const fs::path& assets)> make;
  const char* said;  // the start of the place the message names
};

// The first entry is also used by the error screen test below, which expects its price table
// message, so it has to stay first. Rows in the messages count the header as row 1: the price with
// id 2 is therefore on row 3.
const Fault kFaults[] = {
    {"a price that is no gold value",
     [](const fs::path& a) { Edit(a / "tables/table_price_Sheet.csv", "\n2,[^\r\n]*", "\n2,lots"); },
     "table_price_Sheet.csv row 3, column 'buy'"},
    {"a car table of ten thousand rows",
     [](const fs::path& a) {
       // Starting the search two characters before the end skips the final newline, so `row` is
       // the whole last line with its newline. For "h\n1,a\n" the search starts at index 4, finds
       // the newline at 1 and takes "1,a\n".
       std::string text = ReadAll(a / "tables/table_car_Sheet.csv");
       const std::string row = text.substr(text.rfind('\n', text.size() - 2) + 1);
       for (int i = 0; i < 10000; ++i) text += row;
       WriteText(a / "tables/table_car_Sheet.csv", text);
     },
     "table_car_Sheet.csv"},
    {"a layout that is not JSON",
     [](const fs::path& a) { Edit(a / "layouts/hud.json", "\\{", "{,"); }, "hud.json line 1"},
    {"a layout nested thirty thousand deep",
     [](const fs::path& a) {
       // The brackets all stand on one line, so the 65th one, the first beyond 64 levels, is at
       // column 65.
       WriteText(a / "layouts/upgrade_panel.json",
                std::string(30000, '[') + std::string(30000, ']'));
     },
     "upgrade_panel.json line 1, column 65: nested deeper than 64 levels"},
    {"a track scaled up a thousand times", [](const fs::path& a) { ScaleTrack(a, 1000); },
     "levels/hub_track.json: point 0 of path 0 is not [x, y, z] within"},
    {"a track scaled up 1e5 times", [](const fs::path& a) { ScaleTrack(a, 1e5); },
     "levels/hub_track.json: point 0 of path 0"},
    // Cars on a track whose points are all equal never finish a lap and earn nothing.
    {"a track whose points are all equal", [](const fs::path& a) { ScaleTrack(a, 0); },
     "levels/hub_track.json: path 0 is 0 long"},
    {"a missing layout", [](const fs::path& a) { fs::remove(a / "layouts/shop_panel.json"); },
     "layouts/shop_panel.json: missing"},
    {"an empty layout folder",
     [](const fs::path& a) {
       // Recreating the folder makes this a different case from a missing folder: it exists but
       // holds no file.
       fs::remove_all(a / "layouts");
       fs::create_directory(a / "layouts");
     },
     "layouts/hud.json: missing"},
    {"a layout holding nothing", [](const fs::path& a) { WriteText(a / "layouts/result_popup.json", "{}"); },
     "layouts/result_popup.json: holds no elements"},
    {"a layout number out of bounds",
     [](const fs::path& a) { Edit(a / "layouts/offline_panel.json", "\"size\": *\\[ *[0-9.]+", "\"size\": [1e30"); },
     "layouts/offline_panel.json: "},
    {"a table with only its header",
     [](const fs::path& a) { WriteText(a / "tables/table_digit_Sheet.csv", "id,letter,zeroNum\n"); },
     "table_digit_Sheet.csv: no rows below the header"},
    {"a car id of -1", [](const fs::path& a) { Edit(a / "tables/table_car_Sheet.csv", "\n0,", "\n-1,"); },
     "table_car_Sheet.csv row 2, column 'id': id -1 is below 0"},
    {"a table row twice",
     [](const fs::path& a) {
       const std::string text = ReadAll(a / "tables/table_name_Sheet.csv");
       WriteText(a / "tables/table_name_Sheet.csv", text + text.substr(text.find('\n') + 1));
     },
     "table_name_Sheet.csv row 22, column 'id': id 1 again (first at line 2)"},
};

}  // namespace

// Each fault gets its own world, so neither damaged assets nor a save carries over from one fault
// to the next.
TEST(ShippedData, ABrokenFileStopsTheStartNamingItAndTheSaveIsUntouched) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    engine::TestWorld world;
    const fs::path assets = world.dataDir() / "assets";
    fs::copy(fs::path(ROVANTA_TEST_DATA).parent_path() / "assets", assets, fs::copy_options::recursive);
    fault.make(assets);
    // A failed assertion inside `make` doesn't leave this function by itself; without this check
    // the game would run on assets that were not damaged as intended.
    if (::testing::Test::HasFatalFailure()) return;

    // A player's save from earlier runs.
    const fs::path data = world.dataDir() / "data";
    // The save is written through the same stores the game uses, then closed before its bytes are
    // taken as the reference.
    ASSERT_TRUE(engine::Stores::Open(data));
    engine::SaveStore::Save("Gold", std::string("4321"));
    engine::SaveStore::Save("InitGold", true);
    engine::SaveStore::Save("OwnCarList", std::vector<int>{0});
    engine::Stores::Close();
    const std::string saved = ReadAll(data / "save.db");

    const GameRun run = RunGame(assets, data, "--headless --frames 120");
    EXPECT_EQ(run.status, 5) << run.output;
    EXPECT_THAT(run.output, HasSubstr(std::string("the game's data is broken: ") + fault.said));
    EXPECT_EQ(ReadAll(data / "save.db"), saved);
    // SQLite can hold a change in its write-ahead log while save.db stays the same, so the log
    // must be absent or empty too.
    EXPECT_FALSE(fs::exists(data / "save.db-wal") && fs::file_size(data / "save.db-wal") > 0);
  }
}

TEST(ShippedData, AWindowShowsTheMessageOnAnErrorScreen) {
  engine::TestWorld world;
  const fs::path assets = world.dataDir() / "assets";
  fs::copy(fs::path(ROVANTA_TEST_DATA).parent_path() / "assets", assets, fs::copy_options::recursive);
  kFaults[0].make(assets);
  const fs::path png = world.dataDir() / "error.png";
  const GameRun run = RunGame(assets, world.dataDir() / "data",
                          "--screenshot '" + png.string() + "' --at 0.5");
  EXPECT_EQ(run.status, 5) << run.output;
  int w = 0, h = 0, channels = 0;
  // Asking for 4 channels gives four bytes per pixel whatever the PNG holds, which the pixel
  // offset below relies on.
  unsigned char* pixels = stbi_load(png.c_str(), &w, &h, &channels, 4);
  ASSERT_TRUE(pixels) << run.output;
  // A dark screen with light lines of text in its upper half, nothing of the hub.
  size_t light = 0, dark = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = pixels + 4 * (static_cast<size_t>(y) * w + x);
      const int sum = p[0] + p[1] + p[2];
      // Adds 1 only for light pixels in the upper half, since row 0 is the top of the image. Light
      // pixels further down are not counted.
      if (sum > 500) light += y < h / 2;
      if (sum < 150) ++dark;
    }
  }
  stbi_image_free(pixels);
  // At least 80% of the picture has to be dark, which a drawn hub would not be.
  EXPECT_GT(dark, static_cast<size_t>(w) * h * 8 / 10);
  EXPECT_GT(light, 2000u);

  // A window that shows the screen and is then closed still ends as a failed start.
  const GameRun played = RunGame(assets, world.dataDir() / "data", "--frames 3");
  EXPECT_EQ(played.status, 5) << played.output;
  EXPECT_THAT(played.output, HasSubstr("the game's data is broken: table_price_Sheet.csv row 3"));
}
