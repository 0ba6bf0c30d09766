#pragma once
// Loads JSON data files (settings, layouts, levels); a parse error names the file, the line and the
// column of the last character read, so broken shipped data stops start-up with a clear message.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<nlohmann::json> LoadJson(const std::filesystem::path& path, std::string* error);
// The same for text already in memory; fileName is the name messages use.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileName,
                                        std::string* error);

}  // namespace engine
