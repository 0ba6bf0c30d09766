#pragma once
// Where the shipped assets (tables, levels, layouts, shaders) are found. In order:
//   1. the folder named by the environment variable ROVANTA_ASSETS, when set (a tester points
//      the game at other data this way);
//   2. "assets" beside the executable (an installed or packaged game);
//   3. the source tree's assets folder, built in as ROVANTA_SOURCE_ASSETS (a developer build).
// The first that is a folder wins; if none is, the source tree's path is answered and loads
// fail naming their files.

#include <filesystem>
#include <string_view>

namespace engine {

std::filesystem::path AssetRoot();
// AssetRoot() / relative, e.g. AssetPath("tables/table_car_Sheet.csv").
std::filesystem::path AssetPath(std::string_view relative);

// The choice AssetRoot makes, from its three candidates (an empty one is skipped).
std::filesystem::path FindAssetRoot(const std::filesystem::path& fromEnvironment,
                                    const std::filesystem::path& executableDir,
                                    const std::filesystem::path& sourceTree);

}  // namespace engine
