// The mini-games' level readers on any text: each reads the file field by field and either
// gives its levels, every field within its range, or names the file and the field at fault.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/json_file.h"
#include "minigames/ballrace/road_chunks.h"
#include "minigames/common/level_file.h"
#include "minigames/drift/drift_roads.h"
#include "minigames/match3d/match_levels.h"
#include "minigames/pickup/pickup_levels.h"
#include "minigames/wheelscale/floor_pieces.h"

namespace {

// A reader's answer: levels and no error, or no levels and an error naming the file.
template <typename T>
void Expect(const T& levels, const std::string& error, const char* file) {
  if (levels && !error.empty()) {
    std::fprintf(stderr, "%s: levels given with an error: %s\n", file, error.c_str());
    abort();
  }
  if (!levels && error.rfind(file, 0) != 0) {
    std::fprintf(stderr, "%s: refused without naming the file: '%s'\n", file, error.c_str());
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string error;
  const auto root = engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "levels/fuzz.json", &error);
  if (!root) return 0;
  {
    std::string why;
    Expect(PickMeUp::PickupLevels::Read(minigames::LevelFile("levels/fuzz.json", *root), &why), why,
           "levels/fuzz.json");
  }
  {
    std::string why;
    Expect(gameDirft::DriftRoads::Read(minigames::LevelFile("levels/fuzz.json", *root), &why), why,
           "levels/fuzz.json");
  }
  {
    std::string why;
    Expect(WheelScale::FloorPieces::Read(minigames::LevelFile("levels/fuzz.json", *root), &why),
           why, "levels/fuzz.json");
  }
  {
    std::string why;
    Expect(Match3D::MatchLevels::Read(minigames::LevelFile("levels/fuzz.json", *root), 12, &why),
           why, "levels/fuzz.json");
  }
  {
    std::string why;
    Expect(GameBallRace::RoadChunks::Read(minigames::LevelFile("levels/fuzz.json", *root), &why),
           why, "levels/fuzz.json");
  }
  return 0;
}
