#include "engine/resources/json_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileName,
                                        std::string* error) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte is the 1-based offset of the character where parsing stopped.
    size_t stop = e.byte == 0 ? 0 : std::min(text.size(), static_cast<size_t>(e.byte - 1));
    size_t line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < stop; ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    size_t column = stop - lineStart + 1;
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 2:
    // syntax error ..."; keep only the reason.
    std::string_view what = e.what();
    size_t colon = what.find(": ");
    std::string_view reason = colon == std::string_view::npos ? what : what.substr(colon + 2);
    if (error) *error = fmt::format("{} line {}, column {}: {}", fileName, line, column, reason);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = fmt::format("{}: {}", fileName, e.what());
  }
  return std::nullopt;
}

std::optional<nlohmann::json> LoadJson(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = fmt::format("{}: cannot be read ({})", path.string(), std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJson(text.str(), path.filename().string(), error);
}

}  // namespace engine
