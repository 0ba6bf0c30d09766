/*
 * Turns JSON text into a tree and refuses text that nests too deep before the parser sees it.
 * LoadJson reads the file and hands the text to ParseJson, which first scans the brackets with
 * JsonNestingDepth and then parses. A failure at either stage gives nullopt, and the reason goes
 * to *error when the caller passed one.
 */
#include "engine/resources/json_file.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/resources/text_file.h"

namespace engine {

namespace {

// 1-based line and column of a byte offset.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return {line, offset - lineStart + 1};
}

}  // namespace

int JsonNestingDepth(std::string_view text, int limit, size_t* offset) {
  int depth = 0, deepest = 0;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '\\') {
        // Skips the escaped character, so the quote in \" does not end the string.
        ++i;
      } else if (c == '"') {
        quoted = false;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      // The first bracket past the limit ends the scan, so the result is then limit + 1: 65 for a
      // limit of 64.
      if (depth > limit) {
        if (offset) *offset = i;
        return deepest;
      }
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view fileName,
                                        std::string* error) {
  size_t deepAt = 0;
  if (JsonNestingDepth(text, kMaxJsonDepth, &deepAt) > kMaxJsonDepth) {
    const auto [line, column] = LineAndColumn(text, deepAt);
    if (error) {
      *error = fmt::format("{} line {}, column {}: nested deeper than {} levels", fileName, line,
                           column, kMaxJsonDepth);
    }
    return std::nullopt;
  }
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
    // The first ": " comes after the position; a text without one is kept whole.
    size_t colon = what.find(": ");
    std::string_view reason = colon == std::string_view::npos ? what : what.substr(colon + 2);
    if (error) *error = fmt::format("{} line {}, column {}: {}", fileName, line, column, reason);
  } catch (const nlohmann::json::exception& e) {
    // Other library errors, such as a number too large for a double, carry no byte offset, so only
    // the file is named.
    if (error) *error = fmt::format("{}: {}", fileName, e.what());
  }
  return std::nullopt;
}

std::optional<nlohmann::json> LoadJson(const std::filesystem::path& path, std::string* error) {
  std::optional<std::string> text = ReadTextFile(path, kMaxJsonBytes, error);
  if (!text) return std::nullopt;
  return ParseJson(*text, path.filename().string(), error);
}

}  // namespace engine
