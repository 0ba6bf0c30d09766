#pragma once
// Loads JSON data files (settings, layouts, levels); a parse error names the file, the line and the
// column of the last character read, so broken shipped data stops start-up with a clear message.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Limits on what a JSON data file may hold: deeper nesting is refused before parsing (the
// parsed tree is walked recursively by its users), and so is a larger file.
constexpr int kMaxJsonDepth = 64;
constexpr size_t kMaxJsonBytes = 16u << 20;

// The deepest nesting of arrays and objects in the text (strings skipped); stops counting once
// past `limit`. Where it first goes past the limit, *offset receives that byte.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth, size_t* offset = nullptr);

std::optional<nlohmann::json> LoadJson(const std::filesystem::path& path, std::string* error);
// The same for text already in memory; fileName is the name messages use.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileName,
                                        std::string* error);

}  // namespace engine
