/*
 * Reads the level file into two parallel columns, one entry in each per level. Both grow together
 * in the loop, so one row number fits both.
 */
#include "minigames/match3d/match_levels.h"

#include "minigames/common/level_file.h"

namespace Match3D {

std::optional<MatchLevels> MatchLevels::Load(int kinds, std::string* error) {
  std::optional<minigames::LevelFile> file = minigames::LevelFile::Open(kFile, error);
  if (!file) return std::nullopt;
  return Read(*file, kinds, error);
}

std::optional<MatchLevels> MatchLevels::Read(const minigames::LevelFile& file, int kinds,
                                             std::string* error) {
  MatchLevels levels;
  for (const minigames::LevelNode& level : file.root().Array("levels", 1, kMaxLevels)) {
    levels.modelCount.push_back(level.Int("kinds", 1, kinds));
    levels.gameTime.push_back(level.Int("seconds", 1, kMaxSeconds));
  }
  // The loop checks nothing itself; one bad field drops the whole table instead of leaving a
  // partial one.
  if (!file.ok()) {
    if (error) *error = file.error();
    return std::nullopt;
  }
  return levels;
}

}  // namespace Match3D
