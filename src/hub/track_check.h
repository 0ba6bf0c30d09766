#pragma once
// The hub track file's limits and its check, apart from the scene so the check runs (and is
// fuzzed) without building anything: the road is sampled along every path, so a path holds only
// so many points, and only so far from the track's centre.

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Rovanta {

constexpr size_t kTrackPaths = 4;  // the garage manager's two lap and two refuel paths
constexpr size_t kMaxPathPoints = 1000;
constexpr float kMaxCoordinate = 10000.f;
constexpr double kMinPathLength = 1.0;  // along its points, in world units

// Reads [x, y, z] of numbers within ±kMaxCoordinate; false for anything else.
bool ReadTrackPoint(const nlohmann::json& value, float& x, float& y, float& z);

// True for a track the hub can build: an object with kTrackPaths paths of 4 to kMaxPathPoints
// points each and at least kMinPathLength long, and the start line and the oil station placed. Otherwise false with the file,
// the path and the point at fault in *error.
bool CheckHubTrack(const nlohmann::json& track, std::string_view fileName, std::string* error);

}  // namespace Rovanta
