/*
 * Translates between keys and their script names through one table.
 */
#include "engine/input/key_code.h"

#include <array>

namespace engine {
namespace {
// A name's position is its KeyCode value, so both lists must keep the same order. A missing last
// name would become an empty string.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
    "escape", "space", "return", "backspace", "leftarrow", "rightarrow", "uparrow", "downarrow"};
}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<KeyCode>(i);
  }
  return std::nullopt;
}

std::string_view KeyCodeName(KeyCode key) {
  auto i = static_cast<size_t>(key);
  return i < kNames.size() ? kNames[i] : std::string_view("unknown");
}

}  // namespace engine
