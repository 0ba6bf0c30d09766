// Level files read field by field: every kind of damage is named by file, field and expectation,
// and reads after the first error go on quietly with their fallbacks.

#include "minigames/common/level_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/testing/test_world.h"

namespace {

using minigames::LevelFile;
using nlohmann::json;

// Reads a small schema the way a mini-game's builder would: a name, a lap count, a list of
// points, an optional flag.
struct Road {
  std::string name;
  // Zero lies outside the 1 to 5 that ReadRoad accepts, so a lap count of 0 never stands for a
  // good read.
  int laps = 0;
  std::vector<engine::Vector3> points;
  bool night = false;
};

// Reads the fields in a fixed order, name, laps, points, night, without a check in between. The
// order decides which fault gets reported when a file has several. A Road comes back even from a
// damaged file, so its values mean something only when file.ok() still holds afterwards.
Road ReadRoad(const LevelFile& file) {
  Road road;
  minigames::LevelNode root = file.root();
  road.name = root.String("name");
  road.laps = root.Int("laps", 1, 5);
  // The bounds are on the number of entries, 3 to 100, and on each coordinate, 1000 either way.
  // With a plain number in place of the list the loop has nothing to walk and points stays empty.
  for (const minigames::LevelNode& p : root.Array("points", 3, 100)) road.points.push_back(p.AsVec3(1000.f));
  // A missing flag is no error and reads as false, but one that is present must be a real boolean:
  // 1 is refused.
  road.night = root.BoolOr("night", false);
  return road;
}

TEST(LevelFile, ReadsAGoodFileWithItsOptionalFieldsDefaulted) {
  // The JSON is handed over already parsed, so the path only serves to name the file in messages.
  LevelFile file("levels/road.json",
                 json::parse(R"({"name": "Harbour", "laps": 2, "points": [[0,0,0],[10,0,0],[10,0,10]]})"));
  const Road road = ReadRoad(file);
  EXPECT_TRUE(file.ok()) << file.error();
  EXPECT_EQ(road.name, "Harbour");
  EXPECT_EQ(road.laps, 2);
  ASSERT_EQ(road.points.size(), 3u);
  EXPECT_EQ(road.points[2], engine::Vector3(10.f, 0.f, 10.f));
  EXPECT_FALSE(road.night);
}

TEST(LevelFile, NamesTheFileTheFieldAndWhatWasExpected) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The rows follow ReadRoad's order. Each text is good up to the field its error names, while
  // later fields may be missing or wrong too: the second row also has an empty points list, yet
  // the missing name is what gets reported.
  const Case cases[] = {
      {R"([1, 2])", "levels/road.json: (top): expected an object, found [1,2]"},
      {R"({"laps": 2, "points": []})", "levels/road.json: name: expected a value, found nothing"},
      {R"({"name": "", "laps": 2})", "levels/road.json: name: expected a text of 1 to 64 characters"},
      {R"({"name": "A", "laps": "two"})",
       "levels/road.json: laps: expected a whole number from 1 to 5, found \"two\""},
      {R"({"name": "A", "laps": 2.5})", "laps: expected a whole number from 1 to 5, found 2.5"},
      {R"({"name": "A", "laps": 9})", "laps: expected a whole number from 1 to 5, found 9"},
      {R"({"name": "A", "laps": 2, "points": [[0,0,0],[1,0,0]]})",
       "points: expected a list of 3 to 100 entries"},
      {R"({"name": "A", "laps": 2, "points": [[0,0,0],[1,0],[2,0,0]]})",
       "points[1]: expected [x, y, z] within ±1000, found [1,0]"},
      {R"({"name": "A", "laps": 2, "points": [[0,0,0],[1e9,0,0],[2,0,0]]})",
       "points[1]: expected [x, y, z] within ±1000"},
      {R"({"name": "A", "laps": 2, "points": [[0,0,0],[1,0,0],[2,0,0]], "night": 1})",
       "night: expected true or false, found 1"},
  };
  for (const Case& c : cases) {
    LevelFile file("levels/road.json", json::parse(c.text));
    ReadRoad(file);
    EXPECT_FALSE(file.ok()) << c.text;
    // A search instead of an exact match lets a row give just the telling part of the message, as
    // the later rows do by leaving out the file name.
    EXPECT_NE(file.error().find(c.error), std::string::npos) << c.text << "\n  gave: " << file.error();
  }
}

TEST(LevelFile, KeepsTheFirstErrorWhenSeveralFieldsAreWrong) {
  // Three faults at once: no name, laps below 1, and points that is no list. The name is read
  // first, so its error has to survive the two that follow.
  LevelFile file("levels/road.json", json::parse(R"({"laps": 0, "points": 3})"));
  const Road road = ReadRoad(file);
  EXPECT_NE(file.error().find("name: expected a value"), std::string::npos) << file.error();
  EXPECT_EQ(road.laps, 0) << "the fallback";
  EXPECT_TRUE(road.points.empty());
}

TEST(LevelFile, OpenRefusesMissingTooLargeAndMalformedFiles) {
  engine::TestWorld world;
  const std::filesystem::path root = world.dataDir() / "assets";
  std::filesystem::create_directories(root / "levels");
  std::ofstream(root / "levels" / "broken.json") << R"({"name": "A",)";
  {
    // The block closes the stream before Open is called; left open, part of the text could still
    // sit in its buffer and the file would look smaller than it is.
    std::ofstream big(root / "levels" / "big.json");
    // One byte over the limit is the smallest size that must be refused.
    big << std::string(LevelFile::kMaxBytes + 1, ' ');
  }
  ::setenv("ROVANTA_ASSETS", root.c_str(), 1);
  // One string serves all three calls. Each check looks for its own file's name, so text left by
  // the call before cannot satisfy it.
  std::string error;
  EXPECT_FALSE(LevelFile::Open("levels/none.json", &error));
  EXPECT_NE(error.find("levels/none.json: missing"), std::string::npos) << error;
  EXPECT_FALSE(LevelFile::Open("levels/big.json", &error));
  EXPECT_NE(error.find("levels/big.json: larger than"), std::string::npos) << error;
  EXPECT_FALSE(LevelFile::Open("levels/broken.json", &error));
  EXPECT_NE(error.find("levels/broken.json: broken.json line 1"), std::string::npos) << error;
  ::unsetenv("ROVANTA_ASSETS");
}

}  // namespace
