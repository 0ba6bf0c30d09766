#pragma once
// Developer log lines (never shown to the player). Written to stderr; tests may capture them.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Replaces where log lines go (nullptr restores stderr). Tests use it to read what was logged.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
void WriteLog(LogLevel level, std::string_view line);

template <typename... Args>
void Log(fmt::format_string<Args...> f, Args&&... args) {
  WriteLog(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogWarning(fmt::format_string<Args...> f, Args&&... args) {
  WriteLog(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void LogError(fmt::format_string<Args...> f, Args&&... args) {
  WriteLog(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

}  // namespace engine
