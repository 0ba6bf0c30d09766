#pragma once
// The road's content as authored in levels/ballrace_road.json: the chunk templates with their
// candidate obstacles, ramps and speed pads, where the finish line sits in a chunk, and the
// looks (ground, sky, roadside props) the levels take in turn.

#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace minigames {
class LevelFile;
}

namespace GameBallRace {

struct RoadChunks {
  static constexpr const char* kFile = "levels/ballrace_road.json";
  static constexpr float kChunkLength = 60.f;
  // Items sit on the drivable road: |x| at most this, z within the chunk.
  static constexpr float kHalfWidth = 5.5f;
  static constexpr std::size_t kMaxChunks = 32;
  static constexpr std::size_t kMaxItems = 8;
  static constexpr std::size_t kMaxThemes = 16;

  enum class Kind { Block, Slider, Ramp, Pad };
  // How a standing or sliding obstacle is dressed.
  enum class Style { Barrier, Crates, Tyres };
  struct Item {
    Kind kind = Kind::Block;
    Style style = Style::Barrier;
    float x = 0.f;
    float z = 30.f;           // along the chunk, from its start
    float width = 3.f;        // across the road
    bool startsRight = true;  // a slider's first direction
  };
  struct Chunk {
    std::string name;
    // How hard a chunk is, 1 (a single row mid-chunk) to 4; 0 for a chunk only the opening uses.
    int tier = 0;
    std::vector<Item> items;
  };
  static constexpr int kTiers = 4;
  // From level `from` on, chunks are drawn with these weights per tier.
  struct Mix {
    int from = 1;
    float weights[kTiers] = {1.f, 0.f, 0.f, 0.f};
  };
  enum class Props { Trees, Rocks, Cacti, Houses, Pines };
  struct Theme {
    std::string name;
    engine::Vector4 sky{0.5f, 0.75f, 1.f, 1.f};
    engine::Vector4 ground{0.45f, 0.78f, 0.3f, 1.f};
    engine::Vector4 groundStripe{0.4f, 0.72f, 0.28f, 1.f};
    engine::Vector4 road{0.33f, 0.35f, 0.4f, 1.f};
    Props props = Props::Trees;
  };

  std::vector<Chunk> chunks;
  float finishZ = 56.f;  // the finish line's place in its chunk
  std::vector<Theme> themes;
  // The chunks every race begins with, in order (chunk 0 lies behind the start); the first
  // obstacle row comes after them, once a boost taken there has worn off.
  std::vector<int> opening;
  std::vector<Mix> mixes;  // by rising level

  // The template of each of a race's `built` chunks at `level`: the opening, then chunks drawn
  // by the level's mix of tiers, never one twice running. Without tiers in the file the chunks
  // are taken in turn.
  std::vector<int> RoadOrder(int level, int built) const;

  // The theme of a level: the levels take the themes in turn.
  const Theme& ThemeOf(int level) const;

  // Reads the shipped file; nothing, with `error` naming the file and field, when it is missing
  // or damaged.
  static std::optional<RoadChunks> Load(std::string* error);
  static std::optional<RoadChunks> Read(const minigames::LevelFile& file, std::string* error);
};

}  // namespace GameBallRace
