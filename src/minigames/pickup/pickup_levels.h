#pragma once
// The pick-up run's level slots as data (assets/levels/pickup.json): per slot the road's centre
// line, day or night, the rival's passenger stops, the traffic crossings, the railway
// crossings, the deceleration zones and the hint triggers. Positions along the road are shares
// of its length (0 at the start, 1 at its end); the builder turns them into objects.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace minigames {
class LevelFile;
}

namespace PickMeUp {

// A road or track crossing the race road.
struct CrossingData {
  float at = 0.5f;      // share of the road where it crosses
  float angle = 0.f;    // turn away from square to the road, degrees
  int side = 1;         // +1: vehicles come from the right of the road, -1 from the left
  float rate = 2.f;     // seconds between two vehicles
  float speed = 15.f;   // their pace, world units per second
  float delay = 0.f;    // seconds from the level's build to the first vehicle
};

struct ZoneData {
  float at = 0.5f;
};

struct TipData {
  float at = 0.f;
  int state = 0;  // TipsState
};

struct LevelData {
  std::string name;
  bool night = false;
  engine::Vector3 ground{0.45f, 0.75f, 0.35f};
  engine::Vector3 sky{0.55f, 0.8f, 0.95f};
  std::vector<engine::Vector2> road;  // control points (x, z) of the centre line
  std::vector<float> stops;           // rival's passenger stops
  std::vector<CrossingData> traffic;  // each is one lane of crossing traffic
  std::vector<CrossingData> trains;
  std::vector<ZoneData> slow;         // deceleration zones on the player's lane
  std::vector<TipData> tips;
};

class PickupLevels {
 public:
  static constexpr const char* kFile = "levels/pickup.json";
  static constexpr int kSlots = 10;

  // All ten slots from the level file; nothing, with `error` naming the file and the field,
  // when the file is missing or any field is damaged.
  static std::optional<std::vector<LevelData>> Load(std::string* error);
  // The same from a parsed file (tests feed damaged copies).
  static std::optional<std::vector<LevelData>> Read(const minigames::LevelFile& file,
                                                     std::string* error);
};

}  // namespace PickMeUp
