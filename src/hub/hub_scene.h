#pragma once
// Builds the hub scene (build index 0): the app driver, the racetrack with its four paths, the
// start line and the oil station, and the garage manager with the templates its cars need.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/scene/scene_manager.h"

namespace Rovanta {

class HubScene {
 public:
  // The track layout under the asset folder.
  static constexpr const char* kTrackFile = "levels/hub_track.json";
  // Templates by resource path; the car models are registered by the car table's model paths.
  static constexpr const char* kTrackCarPrefab = "Prefabs/Hub/TrackCar";
  static constexpr const char* kGoldFbxPrefab = "Prefabs/Hub/GoldFbx";
  static constexpr const char* kGuideArrowPrefab = "Prefabs/Hub/GuideArrow";

  // Handed to the scene's app driver: wipe the saved progress at start-up (testers' option).
  static inline bool isClearTestData = false;

  // The scene builder: the driver first (its start-up creates the services everything else
  // uses), then templates, track and garage, one load step each.
  static void Build(engine::SceneBuild& build);
  // Checks the track file as Build reads it: readable JSON, four paths of 4 to 1000 points, each
  // [x, y, z] within ±10000, markers placed. False with the file, path and point in *error.
  static bool CheckTrack(std::string* error);
  // The same on a track already parsed.
  static bool CheckTrack(const nlohmann::json& layout, std::string* error);

  // Registers the hub's templates by resource path: the track car, the gold effect, the
  // tutorial arrow, and a model for every model path of the car table that has none yet.
  static void RegisterPrefabs();
};

}  // namespace Rovanta
