#include "engine/resources/json_file.h"

#include <gtest/gtest.h>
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
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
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

}  // namespace
}  // namespace engine
