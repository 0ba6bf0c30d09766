#pragma once
// The screen a window shows when the game's shipped data is broken: a short notice with the
// message that names the file and the row, instead of a game that would play on without its
// tables. Build index 9 ("DataError"), outside the rotation; nothing in it touches the stores.

#include <string>

#include "engine/scene/scene_manager.h"

namespace app {

class DataErrorScene {
 public:
  static constexpr int kBuildIndex = 9;
  static constexpr const char* kName = "DataError";
  // The text the screen shows; set before the scene is built.
  static inline std::string message;
  static void Register();
  static void Build(engine::SceneBuild& build);
};

// Checks the data the game ships before any scene is built: the design tables and settings
// (file, row and column at fault), every JSON layout and level file, and the hub track. False
// with the first fault in *error.
bool CheckShippedData(std::string* error);

}  // namespace app
