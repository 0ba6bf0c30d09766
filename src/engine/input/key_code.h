#pragma once
// Keys the game reads. Escape is the phone's back key; the others serve desktop play and tools.

#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode {
  Escape,
  Space,
  Return,
  Backspace,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Count  // number of keys, not a key
};

// Lower-case names as scripts write them ("escape", "space", "leftarrow"); nullopt if unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);

}  // namespace engine
