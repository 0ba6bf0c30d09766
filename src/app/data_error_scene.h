#pragma once
// The screen a window shows when the game's shipped data is broken: a short notice with the
// message that names the file and the row, instead of a game that would play on without its
// tables. Outside the rotation; nothing in it touches the stores. It is built in code, not from
// a layout file: the layouts may be what is broken.

#include <string>

#include "engine/scene/scene_manager.h"
#include "minigames/common/mini_game.h"

namespace app {

class DataErrorScene {
 public:
  static constexpr int kBuildIndex = minigames::SceneIndex(minigames::AppScene::DataError);
  // The text the screen shows; set before the scene is built.
  static inline std::string message;
  static void Build(engine::SceneBuild& build);
};

// Checks the data the game ships before any scene is built: the design tables and settings
// (file, row and column at fault), every JSON layout and level file, and the hub track. False
// with the first fault in *error.
bool CheckShippedData(std::string* error);
// Every layout file a scene builds from is there, holds elements and keeps its numbers within
// bounds; empty when so, else the first fault naming the file and the field.
std::string CheckLayouts();
// Starts the part of that check that needs no table (the JSON files and the track) on the
// preload worker, after the tables' load; CheckShippedData then takes its answer.
void CheckShippedDataInBackground();

}  // namespace app
