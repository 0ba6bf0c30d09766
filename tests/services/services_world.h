#pragma once
// A fresh engine with the hub's app-wide services the bridges and players read (ConfigMgr from
// the shipped assets, DataMgr over the world's own stores), and a capture of the log lines.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "economy/config_mgr.h"
#include "economy/data_mgr.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/testing/test_world.h"

namespace servicestest {

// The process-wide mixer the players feed (the dummy driver under the tests).
inline engine::AudioSystem& Audio() { return engine::AudioSystem::Get(); }

// Collects every log line while it lives.
class LogCapture {
 public:
  LogCapture() {
    engine::SetLogSink(
        [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { engine::SetLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  bool Contains(std::string_view part) const { return Count(part) > 0; }

  std::vector<std::string> lines;
};

class ServicesWorld {
 public:
  ServicesWorld() {
    std::string error;
    EXPECT_TRUE(Rovanta::ConfigMgr::Init(&error)) << error;
    Rovanta::DataMgr::Init();
  }
  ~ServicesWorld() {
    // The next test starts without them, as a mini-game scene started on its own does.
    Rovanta::DataMgr::instance.reset();
    Rovanta::ConfigMgr::instance.reset();
  }

  engine::TestWorld world;
};

}  // namespace servicestest
