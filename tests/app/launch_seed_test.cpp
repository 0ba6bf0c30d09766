// Every launch deals a new table; a launch with --seed deals the same table as another with that
// seed. Seen as a player sees it: the 3D match's heap at rest, pictured by the real game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/game_screenshot.h"

namespace {

// The share of pixels that differ between two pictures of the same size.
double Differing(const rendertest::Image& a, const rendertest::Image& b) {
  if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
  size_t differ = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8) {
        ++differ;
        break;
      }
    }
  }
  return static_cast<double>(differ) / (a.rgba.size() / 4);
}

TEST(LaunchSeed, LaunchesDealDifferentTablesAndOneSeedDealsOneTable) {
  const std::filesystem::path dir = ::testing::TempDir();
  auto table = [&](const std::string& name, const std::string& seed) {
    const std::filesystem::path data = dir / ("seed-" + name);
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    return apptest::GameScreenshot(apptest::ShotPath(dir, "seed_" + name + ".png"), 3.0, data,
                                   "--scene 5" + (seed.empty() ? "" : " --seed " + seed));
  };
  const rendertest::Image first = table("a", "");
  const rendertest::Image second = table("b", "");
  const rendertest::Image seeded = table("c", "7");
  const rendertest::Image again = table("d", "7");
  ASSERT_FALSE(first.rgba.empty());
  // The heap fills a good part of the screen: two deals differ over much of it.
  EXPECT_GT(Differing(first, second), 0.02) << "two launches dealt the same table";
  EXPECT_EQ(Differing(seeded, again), 0.0) << "one seed dealt two tables";
  EXPECT_GT(Differing(first, seeded), 0.02);
}

}  // namespace
