// The real game on the screens it is played on: every scene and every popup shot through the
// executable in a 9:19.5 phone window (540 x 1170, with safe-area insets for a notch and a home
// bar) and a 3:4 tablet window (720 x 960). Each
// picture has the window's size and no bars at any edge; a popup's dimmer reaches both ends of
// the screen; the 3D view is the one framed at 9:16 with more shown above and below (or at the
// sides); the HUD moves in from the safe-area insets; only a window wider than 3:4 gets bars.
// ROVANTA_SCREENSHOT_DIR=docs/screenshots keeps the pictures as NAME_WxH.png.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/game_screenshot.h"
#include "engine/render/gl_test_context.h"
#include "engine/testing/test_world.h"

namespace fs = std::filesystem;
using engine::Vector3;
using rendertest::Image;

namespace {

struct Size {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};
constexpr Size kTall{540, 1170}, kTablet{720, 960}, kReference{540, 960};

// One picture: a scene at 3 s, or where a scenario leaves the game (the popups' own scenarios are
// in tests/app/shots/; the win page ends a new player's first drift race).
struct Shot {
  const char* name;
  int scene;
  const char* script;  // under tests/; nullptr: the scene at 3 s
  bool popup;          // a panel over a dimmed scene
};

const Shot kShots[] = {
    {"hub", 0, nullptr, false},
    {"drift_start", 1, nullptr, false},
    {"pickup_start", 2, nullptr, false},
    {"ballrace_start", 3, nullptr, false},
    {"wheelscale_start", 4, nullptr, false},
    {"match3d_start", 5, nullptr, false},
    {"loading", 6, nullptr, false},
    {"ui_sandbox", 7, nullptr, false},
    {"render_sandbox", 8, nullptr, false},
    {"popup_car_shop", 0, "app/shots/car_shop.scn", true},
    {"popup_upgrade", 0, "app/shots/upgrade.scn", true},
    {"popup_coin_shop", 0, "app/shots/coin_shop.scn", true},
    {"popup_roulette", 0, "app/shots/roulette.scn", true},
    {"popup_offline", 0, "app/shots/offline.scn", true},
    {"popup_return", 0, "app/shots/return.scn", true},
    {"popup_revive", 0, "app/shots/revive.scn", true},
    {"popup_loss", 0, "app/shots/loss.scn", true},
    {"popup_win", 0, "scenarios/first_drift_race.scn", true},
};

void PrintTo(const Shot& shot, std::ostream* os) { *os << shot.name; }

float Luminance(Vector3 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// The letterbox's bar colour (the renderer's default) or plain black.
bool IsBar(Vector3 c) {
  const Vector3 bar{0.05f, 0.06f, 0.09f};
  return glm::all(glm::lessThan(glm::abs(c - bar), Vector3(0.015f))) || glm::all(glm::lessThan(c, Vector3(0.01f)));
}

// A band along one edge: `depth` rows (top, bottom) or columns (left, right).
enum class Edge { Top, Bottom, Left, Right };
const char* EdgeName(Edge e) {
  return e == Edge::Top ? "top" : e == Edge::Bottom ? "bottom" : e == Edge::Left ? "left" : "right";
}

template <typename F>
void ForBand(const Image& img, Edge edge, int depth, F&& f) {
  const bool rows = edge == Edge::Top || edge == Edge::Bottom;
  const int along = rows ? img.width : img.height;
  for (int d = 0; d < depth; ++d) {
    for (int a = 0; a < along; ++a) {
      const int x = rows ? a : (edge == Edge::Left ? d : img.width - 1 - d);
      const int y = rows ? (edge == Edge::Bottom ? d : img.height - 1 - d) : a;
      f(img.At(x, y));
    }
  }
}

// True when the whole band is bar: what a letterbox or pillarbox leaves.
bool BandIsBar(const Image& img, Edge edge, int depth) {
  bool all = true;
  ForBand(img, edge, depth, [&](Vector3 c) { all = all && IsBar(c); });
  return all;
}

float BandLuminance(const Image& img, Edge edge, int depth) {
  double sum = 0;
  long n = 0;
  ForBand(img, edge, depth, [&](Vector3 c) {
    sum += Luminance(c);
    ++n;
  });
  return n ? static_cast<float>(sum / n) : 0.f;
}

// Mean colour difference (0..1) of a w x h patch at (x, y) in `a` and at (x + dx, y + dy) in `b`.
float PatchDifference(const Image& a, int x, int y, int w, int h, const Image& b, int dx, int dy) {
  double sum = 0;
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const Vector3 d = glm::abs(a.At(x + i, y + j) - b.At(x + i + dx, y + j + dy));
      sum += (d.x + d.y + d.z) / 3.f;
    }
  }
  return static_cast<float>(sum / (w * h));
}

class ShapeShot : public ::testing::TestWithParam<Shot> {
 protected:
  Image Take(const std::string& name, const Size& size, const std::string& extra) {
    const std::string file = name + "_" + size.name() + ".png";
    const std::string script =
        GetParam().script ? " --script '" + (fs::path(ROVANTA_TEST_DATA) / GetParam().script).string() + "'"
                          : " --scene " + std::to_string(GetParam().scene);
    Image img = apptest::GameScreenshot(world_.dataDir() / file, 3, world_.dataDir() / (name + "_" + size.name()),
                                        "--seed 1 --window-size " + size.name() + script + " " + extra);
    // Kept without the run's log beside it: the folder may be docs/screenshots.
    if (const char* keep = std::getenv("ROVANTA_SCREENSHOT_DIR")) {
      std::error_code error;
      fs::copy_file(world_.dataDir() / file, fs::path(keep) / file, fs::copy_options::overwrite_existing, error);
      EXPECT_FALSE(error) << "cannot keep " << file << " in " << keep << ": " << error.message();
    }
    return img;
  }
  engine::TestWorld world_;
};

TEST_P(ShapeShot, FillsTheWindowWithoutBarsAndDimsItWholeUnderAPopup) {
  const Shot& shot = GetParam();
  for (const Size& size : {kTall, kTablet}) {
    // The phone with a notch and a home bar (100 and 60 canvas units), the tablet with none.
    const Image img = Take(shot.name, size, size.height == kTall.height ? "--safe-area 100,60" : "");
    ASSERT_EQ(img.width, size.width) << shot.name;
    ASSERT_EQ(img.height, size.height) << shot.name;
    for (Edge edge : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right}) {
      const bool rows = edge == Edge::Top || edge == Edge::Bottom;
      const int depth = std::max(4, (rows ? size.height : size.width) / 50);
      EXPECT_FALSE(BandIsBar(img, edge, depth)) << shot.name << " " << size.name() << ": a bar at the " << EdgeName(edge);
      // The dimmer covers the window to its ends, not a 9:16 box in its middle.
      if (shot.popup && rows) {
        EXPECT_LT(BandLuminance(img, edge, size.height / 25), 0.42f)  // grass and water: 0.55 and up undimmed
            << shot.name << " " << size.name() << ": the " << EdgeName(edge) << " end is not dimmed";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ShapeShot, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& info) { return std::string(info.param.name); });

class HubShapes : public ::testing::Test {
 protected:
  Image Take(const std::string& name, const Size& size, const std::string& extra = "") {
    const fs::path dir = world_.dataDir() / name;
    return apptest::GameScreenshot(apptest::ShotPath(world_.dataDir(), name + ".png"), 3, dir,
                                   "--seed 1 --scene 0 --window-size " + size.name() + " " + extra);
  }
  engine::TestWorld world_;
};

// The hub's camera keeps the 9:16 frame: the reference picture's track is, pixel for pixel, the
// middle of the taller picture (more is shown above and below) and of the wider one (more at the
// sides). The patch is the lake inside the track, where no UI is drawn.
TEST_F(HubShapes, TheTrackIsFramedAsAtNineBySixteenWithMoreAroundIt) {
  const Image ref = Take("hub_reference", kReference);
  const Image tall = Take("hub_tall", kTall);
  const Image wide = Take("hub_tablet", kTablet);
  ASSERT_EQ(ref.width, kReference.width);
  ASSERT_EQ(tall.height, kTall.height);
  ASSERT_EQ(wide.width, kTablet.width);
  const int x = 200, y = 330, w = 140, h = 300;  // around the lake, in the reference picture
  const int dy = (kTall.height - kReference.height) / 2, dx = (kTablet.width - kReference.width) / 2;
  EXPECT_LT(PatchDifference(ref, x, y, w, h, tall, 0, dy), 0.02f) << "the tall picture's middle";
  EXPECT_LT(PatchDifference(ref, x, y, w, h, wide, dx, 0), 0.02f) << "the wide picture's middle";
  // And the yardstick sees a change of framing: the same patch unshifted differs.
  EXPECT_GT(PatchDifference(ref, x, y, w, h, tall, 0, 0), 0.05f);
}

// Safe-area insets of 100 canvas units at the top and 60 at the bottom (50 and 30 pixels at this
// scale) move the HUD's bars in by exactly that; a window wider than 3:4 keeps the game portrait
// with bars at its sides only.
TEST_F(HubShapes, TheHudKeepsInsideTheSafeAreaAndOnlyAWideWindowGetsBars) {
  const Image plain = Take("hub_plain", kTall);
  const Image safe = Take("hub_safe_area", kTall, "--safe-area 100,60");
  ASSERT_EQ(safe.height, kTall.height);
  // The gold counter's coin near the top-left (y from the bottom), and the Cars button.
  const int coinY = kTall.height - 65, carsY = 20;
  EXPECT_LT(PatchDifference(plain, 25, coinY, 45, 45, safe, 0, -50), 0.02f) << "the top bar, 50 px lower";
  EXPECT_GT(PatchDifference(plain, 25, coinY, 45, 45, safe, 0, 0), 0.1f) << "the top bar moved";
  EXPECT_LT(PatchDifference(plain, 20, carsY, 100, 100, safe, 0, 30), 0.02f) << "the bottom bar, 30 px higher";
  EXPECT_GT(PatchDifference(plain, 20, carsY, 100, 100, safe, 0, 0), 0.1f) << "the bottom bar moved";

  const Size landscape{1000, 960};
  const Image wide = Take("hub_landscape", landscape);
  ASSERT_EQ(wide.width, landscape.width);
  EXPECT_TRUE(BandIsBar(wide, Edge::Left, 130)) << "a 3:4 picture in the middle: 140 px of bar each side";
  EXPECT_TRUE(BandIsBar(wide, Edge::Right, 130));
  EXPECT_FALSE(BandIsBar(wide, Edge::Left, 150)) << "and the game beside the bars";
  EXPECT_FALSE(BandIsBar(wide, Edge::Top, 20));
  EXPECT_FALSE(BandIsBar(wide, Edge::Bottom, 20));
}

}  // namespace
