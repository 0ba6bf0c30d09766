#pragma once
// Opens a web address in the system's browser (the link buttons of the game).

#include <string>

namespace engine {

class UrlOpener {
 public:
  // False (with a log line) for an empty address or when the system cannot open it.
  static bool Open(const std::string& url);
};

}  // namespace engine
