// The scenario runner: the rovanta binary playing scripts against the UI sandbox (a failing
// check ends with a non-zero status and says which line, what was expected and what was found),
// and in process, how PATHs name objects and when `set` lines reach the stores.

#include "app/script_runner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/player_prefs.h"
#include "engine/store/stores.h"
#include "engine/testing/test_world.h"

using ::testing::HasSubstr;

namespace {

// The status keeps -1 when the pipe could not be opened or the run had no normal exit. The cases
// expect 0, 1 or 2, so such a run can't pass for one of them.
struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Plays `script` with the real binary, headless, on the UI sandbox and an empty data folder.
RunResult Play(const engine::TestWorld& world, const std::string& script) {
  auto file = world.dataDir() / "case.scn";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the binary is started to read it.
  std::ofstream(file) << script;
  auto data = world.dataDir() / "data";
  std::filesystem::create_directories(data);
  // popen hands back only standard output, so 2>&1 joins the error messages to it. The quotes keep
  // a path with spaces in one argument.
  std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") +
                        ROVANTA_BINARY + "' --headless --scene 7 --data-dir '" + data.string() +
                        "' --script '" + file.string() + "' 2>&1";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  // fread returns 0 at the end of the output, so the pipe is drained before pclose waits. Waiting
  // first could block for good on a child that is still writing into a full pipe.
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
    result.output.append(buffer.data(), n);
  int raw = pclose(pipe);
  // pclose returns a wait status, not the exit code, so the code has to be unpacked, and only
  // after a normal exit.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return result;
}

}  // namespace

TEST(ScriptRunnerBinary, EveryOutcomeHasItsStatusAndItsMessage) {
  struct Case {
    const char* name;
    std::string script;
    // 0 when every check held, 1 when a check failed or a step could not be done, 2 when a line is
    // malformed.
    int status;
    // Pieces of the output that must all appear; their order is not checked.
    std::vector<std::string> said;
  };
  // The case below takes the first 4000 characters, all of them opening brackets. With the 14
  // characters of "set save Deep " the line is 4014 long, under the 4096 limit, so the nesting
  // limit has to be what refuses it. The next line, 15 + 5000 + 1 = 5016 characters, trips the
  // length limit instead.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const Case cases[] = {
      {"a byte-order mark at the start is skipped",
       "\xEF\xBB\xBFtap BtnAdd\nexpect text Counter \"Count: 1\"\n", 0, {"1 check(s), 0 failed"}},
      {"one sign only, and clock moves within its limit",
       "clock +-5\nclock --5\nclock +1e11\nclock +1e9\n",
       2,
       {"case.scn:1: malformed line: clock +-5", "case.scn:2:", "case.scn:3:",
        "'clock' moves at most 1e+10 minutes"}},
      {"values nested too deep and lines too long are malformed",
       "set save Deep " + deep.substr(0, 4000) + "\nset save Long \"" + std::string(5000, 'x') +
           "\"\n",
       2,
       {"case.scn:1: malformed line", "nested deeper than 64 levels",
        "case.scn:2: malformed line: 5016 characters, more than the 4096"}},
      {"every check holds",
       "tap BtnAdd\nexpect text Counter \"Count: 1\"\nexpect pref UiSandbox_Counter 1\n",
       0,
       {"2 check(s), 0 failed"}},
      {"a failing text check names the line, the expected and the found text",
       "# comment line\ntap BtnAdd\nexpect text Counter \"Count: 2\"  # wrong on purpose\n"
       "expect scene 7\n",
       1,
       {"case.scn:3: check failed: expect text Counter \"Count: 2\"", "expected: \"Count: 2\"",
        "found:    \"Count: 1\"", "2 check(s), 1 failed"}},
      {"a failing store check shows both values as JSON",
       "set save Note \"hi\"\nexpect save Note \"ho\"\nexpect pref Missing 3\n",
       1,
       {"case.scn:2: check failed", "expected: \"ho\"", "found:    \"hi\"", "case.scn:3",
        "found:    absent"}},
      {"a tap on a path that names nothing active stops the script",
       "tap NoSuchButton\nexpect scene 7\n",
       1,
       {"case.scn:1: cannot do: tap NoSuchButton", "no active object at \"NoSuchButton\"",
        "0 check(s)"}},
      {"a path that is not UTF-8 fails its line, never the runner",
       "tap Btn\xff\xfe\nexpect scene 7\n",
       1,
       {"case.scn:1: cannot do: tap", "no active object at \"Btn\ufffd\ufffd\""}},
      {"an analytics check counts the named lines of the data folder's file",
       "expect analytics activated 1\nexpect analytics activated 3\nexpect analytics Nope 0\n",
       1,
       {"case.scn:2: check failed", "expected: 3", "found:    1", "3 check(s), 1 failed"}},
      {"an analytics check needs a whole count",
       "expect analytics activated\nexpect analytics activated 1.5\n",
       2,
       {"case.scn:1: malformed line", "case.scn:2: malformed line", "needs NAME and a count"}},
      {"malformed lines are named and nothing runs",
       "wait soon\nexpect text Counter Count\nfly away\n",
       2,
       {"case.scn:1: malformed line: wait soon",
        "case.scn:2:", "case.scn:3: malformed line: fly away", "unknown command 'fly'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Scripts write to the data folder of this world, so each case gets its own.
    engine::TestWorld world;
    RunResult r = Play(world, c.script);
    EXPECT_EQ(r.status, c.status) << r.output;
    for (const auto& s : c.said) EXPECT_THAT(r.output, HasSubstr(s));
  }
}

TEST(ScriptRunnerBinary, PlaysOnlyRegularFilesWithinTheSizeLimit) {
  engine::TestWorld world;
  const auto dir = world.dataDir();
  const auto fifo = dir / "fifo.scn";
  // Nothing ever writes to this pipe, so a plain open for reading would wait forever.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto big = dir / "big.scn";
  // One byte over the limit, the smallest size that must be refused. The expected message spells
  // out 1048576, so a change of the constant needs a change there too.
  std::ofstream(big) << std::string(app::ScriptRunner::kMaxScriptBytes + 1, '#');
  const std::pair<std::string, std::string> cases[] = {
      {dir.string(), "is a folder, not a file"},
      {"", "no file named"},
      {fifo.string(), "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {big.string(), "more than the 1048576"},
  };
  for (const auto& [file, said] : cases) {
    SCOPED_TRACE(file);
    // A runner that did try to read the pipe or the endless /dev/zero would hang. After 20 seconds
    // timeout ends it with its own status, and the case fails instead of stalling the whole test.
    const std::string command = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                                            "timeout 20 '") +
                                ROVANTA_BINARY + "' --headless --scene 7 --data-dir '" +
                                (dir / "data").string() + "' --script '" + file + "' 2>&1";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    const int raw = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == app::ScriptRunner::kBadScript) << output;
    EXPECT_THAT(output, HasSubstr(said));
  }
}

// Three objects share the name Btn, so the results depend on search order and parents, and are
// compared as pointers, not by name.
TEST(ScriptRunner, APathIsTheFirstObjectDepthFirstWhoseChainOfNamesEndsWithIt) {
  engine::TestWorld world;
  auto* hud = world.Create("Hud");
  auto* top = world.Create("PanTop", hud->transform());
  auto* topBtn = world.Create("Btn", top->transform());
  auto* bottom = world.Create("PanBottom", hud->transform());
  auto* bottomBtn = world.Create("Btn", bottom->transform());
  auto* loose = world.Create("Btn");  // a root made later
  struct Case {
    const char* path;
    bool activeOnly;
    engine::GameObject* found;
  };
  const Case cases[] = {
      {"Btn", false, topBtn},  // depth first: Hud's tree comes before the later root
      {"PanBottom/Btn", false, bottomBtn},
      {"Hud/PanBottom/Btn", false, bottomBtn},
      {"/Btn", false, loose},  // a leading slash asks for the whole chain
      {"/PanBottom/Btn", false, nullptr},
      {"Hud/Btn", false, nullptr},  // names in between count
      {"NoSuch", false, nullptr},
      {"Bad//Path", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(app::ScriptRunner::FindPath(c.path, c.activeOnly), c.found) << c.path;
  }
  // Only the parent is switched off. The button under it counts as inactive all the same, so the
  // active search moves on to the next match, while the other search still returns it.
  top->SetActive(false);
  EXPECT_EQ(app::ScriptRunner::FindPath("Btn", true), bottomBtn);
  EXPECT_EQ(app::ScriptRunner::FindPath("Btn", false), topBtn);
}

TEST(ScriptRunner, SetLinesBeforeTheWorldIsNeededPrepareTheStoresForTheFirstScene) {
  engine::TestWorld world;
  // The stores must be open before Run, since the script's set lines and the build callback both
  // use the preferences.
  ASSERT_TRUE(engine::Stores::Open(world.dataDir()));
  app::ScriptRunner runner;
  ASSERT_TRUE(
      runner.Parse("set pref Level 4\nclock +30\nexpect pref Level 4\nframes 2\nset pref Level 9\n"
                   "expect pref Level 9\n"));
  // -1 would mean the build callback never ran; 0, the default it reads with, would mean it ran
  // before the first set line.
  int levelAtBuild = -1, frames = 0;
  int status = runner.Run(
      0,
      [&](int) {
        levelAtBuild = engine::PlayerPrefs::GetInt("Level", 0);
        return true;
      },
      [&] {
        // Only "frames 2" asks for frames, so a count of 2 also shows that the set, clock and
        // expect lines use none.
        ++frames;
        world.Frame();
      });
  EXPECT_EQ(status, app::ScriptRunner::kAllHeld);
  // 4 and not 9: the scene is built after the leading set line but before the later one, which
  // then changes the store of a running world.
  EXPECT_EQ(levelAtBuild, 4);
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(runner.checks(), 2);
  engine::Stores::Close();
}
