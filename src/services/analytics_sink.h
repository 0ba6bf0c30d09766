#pragma once
// Our own analytics back end: the four operations of a social/analytics SDK (is it initialised,
// initialise with a completion callback, the app was activated, log an app event), written as
// JSON lines to analytics.jsonl in the data folder. One per engine, like the SDK per app run.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"

namespace Rovanta {

class AnalyticsSink : public engine::EngineSystem {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  // Name of the line written when the app is activated.
  static constexpr const char* kActivatedEvent = "activated";

  using Parameters = std::map<std::string, std::string>;

  // The current engine's sink (made on first use).
  static AnalyticsSink& Get();

  bool IsInitialized() const { return initialized_; }
  // Marks the sink ready and calls onInitComplete (at once: there is nothing to wait for).
  void Init(std::function<void()> onInitComplete);
  // One "activated" line.
  void ActivateApp();
  // One line {"time": ..., "name": ..., "parameters": {...}}; dropped before Init. A file that
  // cannot be written is logged and the line skipped: analytics never stops the game.
  void LogAppEvent(std::string_view name, const Parameters& parameters = {});

  // The file in the current data folder; empty while no data folder is open.
  static std::filesystem::path FilePath();

 private:
  void WriteLine(std::string_view name, const Parameters& parameters);

  bool initialized_ = false;
};

}  // namespace Rovanta
