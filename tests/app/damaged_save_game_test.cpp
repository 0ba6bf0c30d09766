// The real game started on a damaged save: it runs, shows what it could keep, and the damage
// is kept aside, never overwritten. One case per kind of damage the stores catch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "engine/store/player_prefs.h"
#include "engine/store/save_store.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"

namespace fs = std::filesystem;

namespace {

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The fixed seed yields the same bytes on every run, so a failing case can be repeated.
std::string Junk(size_t n) {
  std::mt19937 rng(5);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A player's save: 4321 gold, the first car, past the tutorial; closed cleanly.
void WritePlayer(const fs::path& data) {
  ASSERT_TRUE(engine::Stores::Open(data));
  engine::SaveStore::Save("InitGold", true);
  engine::SaveStore::Save("Gold", std::string("4321"));
  engine::SaveStore::Save("OwnCarList", std::vector<int>{0});
  for (int i = 0; i < 150; ++i) engine::SaveStore::Save("Filler" + std::to_string(i), i);
  engine::PlayerPrefs::SetInt("GuideFinish", 3);
  // Closing here lets each case alter the files, or reopen the store, with nothing in this process
  // still holding them.
  engine::Stores::Close();
}

struct Case {
  const char* name;
  std::function<void(const fs::path& data)> damage;
  const char* gold;       // what the HUD shows
  const char* keptAside;  // a file of this name is left beside the store ("" for none)
};

// Gold is the HUD's short form: 4321 reads 4.3K where the stored value survives, while the cut
// file gives 3.0K. keptAside is only the start of a file name, matched as a prefix.
const Case kCases[] = {
    {"cut in its last bytes",
     [](const fs::path& d) { fs::resize_file(d / "save.db", fs::file_size(d / "save.db") - 40); },
     "3.0K", "save.db.damaged-"},
    {"a junk rollback journal beside it",
     [](const fs::path& d) { WriteAll(d / "save.db-journal", Junk(700)); }, "4.3K",
     "save.db-journal.foreign-"},
    {"a junk log beside it", [](const fs::path& d) { WriteAll(d / "save.db-wal", Junk(9000)); },
     "4.3K", "save.db-wal.foreign-"},
    {"gold that is not digits",
     [](const fs::path& d) {
       // The bad value is written through the store itself, so the file stays well formed and only
       // its content is wrong. The case therefore names no file, and the test looks for the log
       // line about 'Gold' instead.
       engine::Stores::Open(d);
       engine::SaveStore::Save("Gold", std::string("0.0af"));
       engine::Stores::Close();
     },
     "0", ""},
};

}  // namespace

TEST(DamagedSaveGame, TheGameRunsOnWhatItKeptAndTheDamageStaysAside) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    engine::TestWorld world;
    const fs::path data = world.dataDir() / "data";
    WritePlayer(data);
    c.damage(data);
    const fs::path script = world.dataDir() / "check.scn";
    // The temporary stream closes at the end of this statement, so the whole script is on disk
    // before the game starts.
    std::ofstream(script) << "wait 2\nexpect text PanShow/PanTop/GoldBar/TxtGold \"" << c.gold
                          << "\"\nexpect scene 0\n";
    // The offscreen and dummy drivers let the game run without a display or sound device, and 2>&1
    // sends its error output down the pipe too, since popen captures only standard output.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                                ROVANTA_BINARY + "' --headless --data-dir '" + data.string() +
                                "' --script '" + script.string() + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    // pclose waits for the game and returns a wait status, not an exit code. WIFEXITED is tested
    // first because a game killed by a signal has no exit code to read.
    const int raw = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    if (*c.keptAside) {
      bool found = false;
      for (const auto& e : fs::directory_iterator(data)) {
        found = found || e.path().filename().string().rfind(c.keptAside, 0) == 0;
      }
      EXPECT_TRUE(found) << output;
      EXPECT_THAT(output, ::testing::HasSubstr(c.keptAside));  // and the log says where
    } else {
      EXPECT_THAT(output, ::testing::HasSubstr("set 'Gold' aside"));
    }
  }
}
