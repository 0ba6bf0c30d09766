#pragma once
// Collects the engine's log lines for the life of a test, so a test can check that a refused
// call said so.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace enginetest {

class LogCapture {
 public:
  LogCapture() {
    engine::SetLogSink(
        [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::SetLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
};

}  // namespace enginetest
