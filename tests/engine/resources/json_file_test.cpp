/*
 * Feeds ParseJson and LoadJson with good and bad input and checks both the result and the message.
 * ParseJson works on text and takes the name to put in its messages, while LoadJson reads a path
 * and names the file itself. Failures must give file, line and column, and limits on nesting and
 * size must stop input before it is parsed or read in full.
 */
#include "engine/resources/json_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace engine {
namespace {

TEST(JsonFile, ParseErrorsNameFileLineAndColumn) {
  struct Case {
    std::string text;
    const char* where;  // the start of the message
  };
  const Case cases[] = {
      {"{\n  \"carCount\": 7,\n  \"oil\": ,\n}", "config.json line 3, column 10: "},
      {"{\"a\": 1", "config.json line 1, column 8: "},
      {"", "config.json line 1, column 1: "},
      {"[1, 2]\nx", "config.json line 2, column 1: "},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, "config.json", &error)) << c.text;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    // The JSON library's own exception tag must be stripped before the message reaches the caller.
    EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    EXPECT_GT(error.size(), std::string(c.where).size()) << "a reason follows the place";
  }
}

TEST(JsonFile, LoadsAFileAndNamesMissingOnes) {
  std::string dir = (std::filesystem::temp_directory_path() / "rovanta-json-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(dir.data()));
  const std::filesystem::path good = std::filesystem::path(dir) / "level_3.json";
  const std::filesystem::path bad = std::filesystem::path(dir) / "broken.json";
  std::ofstream(good) << R"({"name": "Dune", "points": [[0, 0, 1], [2, 0, 3]]})";
  std::ofstream(bad) << "{\n\"name\": \"Dune\"\n\"points\": []}";

  std::string error;
  auto level = LoadJson(good, &error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ((*level)["name"], "Dune");
  EXPECT_EQ((*level)["points"][1][2], 3);

  EXPECT_FALSE(LoadJson(bad, &error));
  // The place is the last character read: the end of the token that cannot stand there.
  EXPECT_EQ(error.rfind("broken.json line 3, column 8: ", 0), 0u) << error;
  EXPECT_FALSE(LoadJson(std::filesystem::path(dir) / "absent.json", &error));
  EXPECT_NE(error.find("absent.json: cannot be read"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

TEST(JsonFile, NestingBeyondTheLimitFailsBeforeParsingAndNamesTheLimit) {
  // Each bracket opens one level, so the 65th, at column 65, is the first beyond the limit.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string error;
  EXPECT_FALSE(ParseJson(deep, "hud.json", &error));
  EXPECT_EQ(error, "hud.json line 1, column 65: nested deeper than 64 levels");
  const std::string objects = "{\"a\":\n" + std::string(70, '{') + std::string(70, '}') + "}";
  EXPECT_FALSE(ParseJson(objects, "layout.json", &error));
  EXPECT_EQ(error, "layout.json line 2, column 64: nested deeper than 64 levels");
  // Brackets inside strings are text, and the limit itself is allowed.
  const std::string atLimit = std::string(64, '[') + "\"[[[{{{\\\"[[\"" + std::string(64, ']');
  // The escaped quote must not end the string; if it did, the two brackets after it would count as
  // levels 65 and 66.
  EXPECT_TRUE(ParseJson(atLimit, "ok.json", &error)) << error;
}

TEST(JsonFile, ReadsOnlyRegularFilesOfBoundedSize) {
  std::string dir = (std::filesystem::temp_directory_path() / "rovanta-json-XXXXXX").string();
  ASSERT_TRUE(mkdtemp(dir.data()));
  const std::filesystem::path folder = std::filesystem::path(dir) / "folder.json";
  const std::filesystem::path fifo = std::filesystem::path(dir) / "fifo.json";
  const std::filesystem::path big = std::filesystem::path(dir) / "big.json";
  std::filesystem::create_directory(folder);
  // Opening a FIFO for reading normally blocks until a writer appears, so the kind of file has to
  // be checked first or this test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // The comma expression first creates an empty file, which resize_file needs, then passes its
  // path on. The result is one byte over the limit.
  std::filesystem::resize_file((std::ofstream(big), big), kMaxJsonBytes + 1);
  // /dev/zero never reaches an end of file, so a loader that read it to the end would not return.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {folder, "is a folder, not a file"},
      {fifo, "is not a regular file"},  // never waits for a writer
      {"/dev/zero", "is not a regular file"},
      {big, "more than the 16777216 this file may have"},
      {"", "no file named"},
  };
  for (const auto& [path, said] : cases) {
    std::string error;
    EXPECT_FALSE(LoadJson(path, &error)) << path;
    EXPECT_NE(error.find(said), std::string::npos) << error;
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
