#pragma once
// The match's per-level settings, read from its level file: the kinds laid out and the seconds
// of the countdown, one row per level.

#include <optional>
#include <string>
#include <vector>

namespace minigames {
class LevelFile;
}

namespace Match3D {

struct MatchLevels {
  static constexpr const char* kFile = "levels/match3d.json";
  static constexpr int kMaxLevels = 100;
  static constexpr int kMaxSeconds = 3600;

  std::vector<int> modelCount;  // kinds per level, from level 1
  std::vector<int> gameTime;    // countdown seconds per level

  // The shipped file; nothing, with `error` naming the file and the field, when it is missing
  // or damaged. `kinds` is the number of object kinds the table can lay out.
  static std::optional<MatchLevels> Load(int kinds, std::string* error);
  static std::optional<MatchLevels> Read(const minigames::LevelFile& file, int kinds,
                                         std::string* error);
};

}  // namespace Match3D
