#pragma once
// A component that writes every lifecycle hook it receives into a shared log, for tests that
// check the order of hooks.

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace enginetest {

using Log = std::vector<std::string>;

class Recorder : public engine::Component {
 public:
  Log* log = nullptr;
  std::string label;

  void Awake() override { Write("Awake"); }
  void OnEnable() override { Write("OnEnable"); }
  void Start() override { Write("Start"); }
  void Update() override {
    ++updates;
    if (updateCount) ++*updateCount;
    if (logUpdates) Write("Update");
  }
  void OnDisable() override { Write("OnDisable"); }
  void OnDestroy() override { Write("OnDestroy"); }
  void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }

  int updates = 0;
  int* updateCount = nullptr;  // survives the component, for tests that destroy it
  bool logUpdates = false;

 private:
  void Write(const char* hook) {
    if (log) log->push_back(label + ":" + hook);
  }
};

}  // namespace enginetest
