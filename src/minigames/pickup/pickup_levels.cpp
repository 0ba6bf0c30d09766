/*
 * Turns the level file into ten checked LevelData records. Load opens the file and hands it to
 * Read, which walks the slots, passes crossings to ReadCrossing and gives every number a permitted
 * range. Field errors collect in the LevelFile while reading goes on, and one check at the end
 * decides whether the caller gets all the levels or none.
 */
#include "minigames/pickup/pickup_levels.h"

#include "minigames/common/level_file.h"

namespace PickMeUp {

namespace {

using minigames::LevelNode;

// Bounds of the level data: the world stays within a few kilometres, and no list grows beyond
// what a frame can drive.
constexpr float kWorldLimit = 3000.f;
// These caps are handed to the array reads below, so raising one admits longer lists from the file
// and more objects per level.
constexpr std::size_t kMaxRoadPoints = 64;
constexpr std::size_t kMaxStops = 12;
constexpr std::size_t kMaxCrossings = 24;
constexpr std::size_t kMaxZones = 8;
constexpr std::size_t kMaxTips = 8;

// Traffic lanes and railway crossings share this form. Angle and delay fall back to 0 when absent;
// the position is kept off the road's two ends.
CrossingData ReadCrossing(const LevelNode& node) {
  CrossingData c;
  c.at = node.Float("at", 0.02f, 0.98f);
  c.angle = node.FloatOr("angle", -50.f, 50.f, 0.f);
  c.side = node.Int("side", -1, 1, 1);
  // The range -1 to 1 lets 0 through, but 0 names no side for vehicles to come from, so it is
  // refused separately.
  if (c.side == 0) node.Fail("a side of -1 or 1");
  c.rate = node.Float("rate", 0.5f, 60.f, 2.f);
  c.speed = node.Float("speed", 1.f, 60.f, 15.f);
  c.delay = node.FloatOr("delay", 0.f, 60.f, 0.f);
  return c;
}

}  // namespace

std::optional<std::vector<LevelData>> PickupLevels::Load(std::string* error) {
  std::optional<minigames::LevelFile> file = minigames::LevelFile::Open(kFile, error);
  if (!file) return std::nullopt;
  return Read(*file, error);
}

std::optional<std::vector<LevelData>> PickupLevels::Read(const minigames::LevelFile& file,
                                                         std::string* error) {
  std::vector<LevelData> levels;
  // The same number as minimum and maximum: the file must hold exactly ten slots, because levels
  // are later picked by slot index.
  for (const LevelNode& node : file.root().Array("levels", kSlots, kSlots)) {
    LevelData level;
    level.name = node.String("name");
    level.night = node.BoolOr("night", false);
    // Without an entry the default colour set in LevelData stays.
    level.ground = node.Has("ground") ? node.Vec3("ground", 1.f) : level.ground;
    level.sky = node.Has("sky") ? node.Vec3("sky", 1.f) : level.sky;
    const std::vector<LevelNode> road = node.Array("road", 2, kMaxRoadPoints);
    // The vector's y holds the world z, which is why the order check below compares y.
    for (const LevelNode& p : road) level.road.push_back(p.AsVec2(kWorldLimit));
    // The road runs up the screen: each control point lies further along +z than the one
    // before, which is what the chase camera's fixed view expects.
    for (std::size_t i = 1; i < level.road.size(); ++i) {
      // Equal z fails as well as a step back. The road nodes and level.road run in parallel, so
      // index i reports the point at fault, and the first one found ends the check.
      if (level.road[i].y <= level.road[i - 1].y) {
        road[i].Fail("a point further along z than the one before");
        break;
      }
    }
    for (const LevelNode& s : node.Array("stops", 0, kMaxStops)) level.stops.push_back(s.AsFloat(0.02f, 0.98f));
    for (const LevelNode& c : node.Array("traffic", 0, kMaxCrossings)) level.traffic.push_back(ReadCrossing(c));
    for (const LevelNode& c : node.Array("trains", 0, kMaxCrossings)) level.trains.push_back(ReadCrossing(c));
    // Slow zones and tips may be left out altogether; stops, traffic and trains are read without
    // such a test.
    if (node.Has("slow")) {
      for (const LevelNode& z : node.Array("slow", 0, kMaxZones)) level.slow.push_back({z.AsFloat(0.02f, 0.995f)});
    }
    if (node.Has("tips")) {
      for (const LevelNode& t : node.Array("tips", 0, kMaxTips)) {
        level.tips.push_back({t.Float("at", 0.f, 1.f), t.Int("state", 0, 1)});
      }
    }
    levels.push_back(std::move(level));
  }
  // Values read after a failure may be meaningless, so the whole list is dropped here and not
  // handed out in part.
  if (!file.ok()) {
    if (error) *error = file.error();
    return std::nullopt;
  }
  return levels;
}

}  // namespace PickMeUp
